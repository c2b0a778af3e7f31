# Runs the game as a user would and checks that runs repeat: the same seed and input give the same
# dump byte for byte, also through a recording and its replay; another seed changes the lamp; a hand-
# written scene file starts and a broken one is refused with the loader's message and status 2.
# -D BOROUGH=<binary> -D WORK=<scratch folder> -D RUNS=<this folder>

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Each run gets a fresh data folder: saved progress is part of what a run reads.
function(run name expect_status)
  execute_process(COMMAND "${BOROUGH}" --data-dir "${WORK}/${name}.data" ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "${expect_status}")
    message(FATAL_ERROR "${name}: exit status ${status}, expected ${expect_status}\n${out}\n${err}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
  set(${name}_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_same a b)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${a}" "${WORK}/${b}" RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

set(common --headless --scene pickup_yard --input-script "${RUNS}/walk_to_pickup.txt")
run(first 0 ${common} --frames 240 --seed 41 --dump "${WORK}/first.json" --dump-at 60)
run(again 0 ${common} --frames 240 --seed 41 --dump "${WORK}/again.json")
expect_same(first.json again.json)
if(NOT first_out MATCHES "^start scene=pickup_yard seed=41\n")
  message(FATAL_ERROR "the first line names the seed:\n${first_out}")
endif()
if(NOT EXISTS "${WORK}/first-60.json")
  message(FATAL_ERROR "--dump-at 60 wrote no first-60.json")
endif()

# Another seed: the flickering lamp's intensity changes.
run(other 0 ${common} --frames 240 --seed 42 --dump "${WORK}/other.json")
function(lamp_intensity dump out)
  # Keys are sorted, so the lamp's components come just before its name.
  file(READ "${WORK}/${dump}" text)
  string(FIND "${text}" "\"name\": \"Lamp\"" at)
  string(SUBSTRING "${text}" 0 ${at} text)
  string(FIND "${text}" "\"intensity\":" at REVERSE)
  string(SUBSTRING "${text}" ${at} 40 text)
  string(REGEX MATCH "\"intensity\": [0-9.e-]+" value "${text}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
lamp_intensity(first.json first_lamp)
lamp_intensity(other.json other_lamp)
if(first_lamp STREQUAL "" OR first_lamp STREQUAL other_lamp)
  message(FATAL_ERROR "seeds 41 and 42 gave the same lamp: '${first_lamp}' / '${other_lamp}'")
endif()

# A run without --seed picks one and says which; recording it and replaying gives the same run, also
# when the recorded run starts from saves an earlier run left (the pistol picked up) and changes them.
run(recorded 0 ${common} --frames 240 --dump "${WORK}/earlier.json")
run(recorded 0 ${common} --frames 240 --record "${WORK}/run.jsonl" --dump "${WORK}/recorded.json")
string(REGEX MATCH "^start scene=pickup_yard seed=([0-9]+)\n" picked "${recorded_out}")
if(picked STREQUAL "")
  message(FATAL_ERROR "a run without --seed prints the seed it picked first:\n${recorded_out}")
endif()
# The replay runs in a copy of the recorded saves, not in the default data folder.
execute_process(COMMAND ${CMAKE_COMMAND} -E env "BOROUGH_DATA_DIR=${WORK}/untouched"
                        "${BOROUGH}" --headless --replay "${WORK}/run.jsonl" --dump "${WORK}/replayed.json"
                RESULT_VARIABLE replay_status OUTPUT_QUIET ERROR_VARIABLE replay_err)
if(NOT replay_status EQUAL 0)
  message(FATAL_ERROR "the replay failed (${replay_status}):\n${replay_err}")
endif()
expect_same(recorded.json replayed.json)
if(EXISTS "${WORK}/untouched")
  message(FATAL_ERROR "the replay wrote into the default data folder")
endif()

# A broken scene file, an empty and an unknown scene name.
run(broken 2 --headless --frames 1 --scene "${RUNS}/broken_scene.json")
if(NOT broken_err MATCHES "broken_scene.json: Ground: MeshRenderer.color: MeshRenderer has no field named")
  message(FATAL_ERROR "the loader's message names the file, object and field:\n${broken_err}")
endif()
# (ARGN drops empty words, so this one is spelt out.)
execute_process(COMMAND "${BOROUGH}" --data-dir "${WORK}/empty.data" --headless --frames 1 --scene ""
                RESULT_VARIABLE empty_status OUTPUT_QUIET ERROR_VARIABLE empty_err)
if(NOT empty_status EQUAL 2)
  message(FATAL_ERROR "--scene \"\": exit status ${empty_status}, expected 2\n${empty_err}")
endif()
run(unknown 2 --headless --frames 1 --scene nowhere)
foreach(name empty unknown)
  if(NOT ${name}_err MATCHES "scenes: .*pickup_yard")
    message(FATAL_ERROR "${name}: the error lists the known scenes:\n${${name}_err}")
  endif()
endforeach()

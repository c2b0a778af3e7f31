# The scripted wanted-level run (five_stars.txt) in the city: the bar reaches five stars by the 18th
# click at the latest, army men are out after the player, the level falls back to zero and no police
# routine is left one wait after that. Traffic and police cars striking people count as offences too,
# so the run may reach five stars (and, with 20 s set by every offence there, fall back) earlier than
# the clicks alone would.
# -D BOROUGH=<binary> -D WORK=<scratch folder> -D RUNS=<this folder>

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# A click scripted for frame F reaches the game in frame F + 2: the 18th (990) lands in 992.
execute_process(COMMAND "${BOROUGH}" --data-dir "${WORK}/data" --headless --scene wanted_city --seed 1
                        --frames 4240 --input-script "${RUNS}/five_stars.txt" --dump "${WORK}/end.json"
                        --dump-at 992
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${out}\n${err}")
endif()

# Keys are sorted: an object's components (and their fields) come before its "path".
function(field_before_path dump path key out)
  file(READ "${dump}" text)
  string(FIND "${text}" "\"path\": \"${path}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${dump}: no object ${path}")
  endif()
  string(SUBSTRING "${text}" 0 ${at} text)
  string(FIND "${text}" "\"${key}\": " at REVERSE)
  string(SUBSTRING "${text}" ${at} 60 text)
  string(REGEX MATCH ": ([-0-9.a-z]+)" _ "${text}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

foreach(check "992 1.0" "end 0.0")
  separate_arguments(check)
  list(GET check 0 frame)
  list(GET check 1 expected)
  if(frame STREQUAL "end")
    set(dump "${WORK}/end.json")
  else()
    set(dump "${WORK}/end-${frame}.json")
  endif()
  field_before_path("${dump}" "PlayerHud/WantedBar" "fill_amount" fill)
  if(NOT fill STREQUAL expected)
    message(FATAL_ERROR "the wanted bar at frame ${frame}: ${fill} (expected ${expected})")
  endif()
endforeach()

file(READ "${WORK}/end.json" text)
string(REGEX MATCH "\"live_police_routines\": ([0-9]+)" _ "${text}")
if(NOT CMAKE_MATCH_1 STREQUAL "0")
  message(FATAL_ERROR "police routines still running at the end: ${CMAKE_MATCH_1}")
endif()
foreach(man "army_man[0]" "army_man[1]" "police_man[0]")
  field_before_path("${WORK}/end.json" "${man}" "active_self" shown)
  if(NOT shown STREQUAL "true")
    message(FATAL_ERROR "${man} was never sent (active_self ${shown})")
  endif()
endforeach()

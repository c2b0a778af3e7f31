# A scripted run that reaches the stamina panel goes on once the script taps the panel's button, and
# a click on a button that is not shown stops the run at the script's line.
# -D BOROUGH=<binary> -D WORK=<scratch folder> -D RUNS=<this folder>

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${BOROUGH}" --data-dir "${WORK}/data" --headless --scene pickup_yard --seed 3 --frames 1800
                        --input-script "${RUNS}/stamina_panel.txt" --dump "${WORK}/end.json" --dump-at 1440
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${out}\n${err}")
endif()
# Frozen from frame 1430 to the tap at 1500, then 300 frames more: 23.83 + 5 s of game time.
if(NOT out MATCHES "final scene=pickup_yard frame=1800 game_time=28.80 ")
  message(FATAL_ERROR "the game did not go on after the tap:\n${out}")
endif()
# Keys are sorted: the object's "active_self" comes before its "path".
function(panel_shown dump out)
  file(READ "${dump}" text)
  string(FIND "${text}" "\"path\": \"PlayerHud/Stamina_Reward_Panel\"" at)
  string(SUBSTRING "${text}" 0 ${at} text)
  string(FIND "${text}" "\"active_self\":" at REVERSE)
  string(SUBSTRING "${text}" ${at} 20 text)
  string(REGEX MATCH "true|false" shown "${text}")
  set(${out} "${shown}" PARENT_SCOPE)
endfunction()
panel_shown("${WORK}/end-1440.json" at_1440)
panel_shown("${WORK}/end.json" at_end)
if(NOT at_1440 STREQUAL "true" OR NOT at_end STREQUAL "false")
  message(FATAL_ERROR "the panel shown at frame 1440: ${at_1440} (expected true), at 1800: ${at_end} (false)")
endif()

# The same click before the panel shows.
file(WRITE "${WORK}/early.txt" "0 press Run\n60 click PlayerHud/Stamina_Reward_Panel/Cross\n")
execute_process(COMMAND "${BOROUGH}" --data-dir "${WORK}/data2" --headless --scene pickup_yard --frames 120
                        --input-script "${WORK}/early.txt"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "early.txt:2: click 'PlayerHud/Stamina_Reward_Panel/Cross': not shown")
  message(FATAL_ERROR "exit status ${status}, expected 2 and the line:\n${err}")
endif()

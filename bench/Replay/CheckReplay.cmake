# Plays a stage with the physics recorded, replays the recording in bare Box2D and fails unless the
# replay's bodies stood where the game's did before every step.
#   cmake -DGAME=... -DREPLAY=... -DSTAGE=n -DFRAME=n -DWORK=dir -P CheckReplay.cmake (from the source dir)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(args --headless --data-dir ${WORK}/data --stage ${STAGE} --seconds 10)
if(EXISTS content/Solutions/Stage${FRAME}.json)
  list(APPEND args --stroke @content/Solutions/Stage${FRAME}.json)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env INKGUARD_RECORD_PHYSICS=${WORK}/world.rec ${GAME} ${args}
                RESULT_VARIABLE played OUTPUT_QUIET ERROR_VARIABLE errors)
# 1: the stage was played and lost, still a full run.
if(NOT played EQUAL 0 AND NOT played EQUAL 1)
  message(FATAL_ERROR "the game exited with ${played}: ${errors}")
endif()
execute_process(COMMAND ${REPLAY} ${WORK}/world.rec RESULT_VARIABLE replayed OUTPUT_VARIABLE out)
if(NOT replayed EQUAL 0)
  message(FATAL_ERROR "the replay exited with ${replayed}")
endif()
message(STATUS "${out}")
if(NOT out MATCHES "steps=[1-9][0-9]* .* apart=0\n")
  message(FATAL_ERROR "the replay parted from the game: ${out}")
endif()

# The whole game as one player plays it: from an empty data folder, the guided tutorial,
# then every level in play order by its room's own playthrough, each starting from the
# progress the one before it saved (no seed store), through the rating prompt after the
# third level and on to the end screen; last, the level select as the finished game
# leaves it. A level that cannot be chosen, a prompt out of place or a save that went
# missing on the way stops the chain where it happens.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/play_script.cmake)

set(scripts
  shell/tutorial_guided      # level 1 walked through, level 2 unlocked
  rooms/room11/main          # level 1 again: the tutorial declined, the room played
  rooms/room01/main
  rooms/room02/main          # the rating prompt, then level 4
  rooms/room06/main
  rooms/room13/main
  rooms/room15/main
  rooms/room19/main
  rooms/room03/main
  rooms/room04/main
  rooms/room05/main
  rooms/room07/main
  rooms/room08/main
  rooms/room09/main
  rooms/room10/main
  rooms/room12/main
  rooms/room14/main
  rooms/room16/main
  rooms/room17/main          # the end screen of the game as far as it is built
  game/every_level_open
)

file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
foreach(script IN LISTS scripts)
  play_script(${KEYHOLE} ${CMAKE_CURRENT_LIST_DIR}/scripts/${script}.khs ${DATA})
endforeach()

# Runs one headless script in a fresh data folder. The saved store it starts from is the
# seed beside it: its own (NAME.store), else the one its folder shares (seed.store).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/play_script.cmake)
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
string(REGEX REPLACE "\\.khs$" ".store" STORE ${SCRIPT})
get_filename_component(FOLDER ${SCRIPT} DIRECTORY)
if(EXISTS ${STORE})
  file(COPY_FILE ${STORE} ${DATA}/myStuff)
elseif(EXISTS ${FOLDER}/seed.store)
  file(COPY_FILE ${FOLDER}/seed.store ${DATA}/myStuff)
endif()
play_script(${KEYHOLE} ${SCRIPT} ${DATA})

# Runs one headless script in a fresh data folder; a seed file beside the script
# (NAME.store) is copied in as the saved store first.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
string(REGEX REPLACE "\\.khs$" ".store" STORE ${SCRIPT})
if(EXISTS ${STORE})
  file(COPY_FILE ${STORE} ${DATA}/myStuff)
endif()
execute_process(
  COMMAND ${KEYHOLE} --headless --data-dir ${DATA} --seed 1 ${SCRIPT}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} ended with status ${status}\n${errors}\n--- events ---\n${output}")
endif()
if(output MATCHES "(^|\n)defect ")
  message(FATAL_ERROR "${SCRIPT} reported a content defect\n${output}")
endif()

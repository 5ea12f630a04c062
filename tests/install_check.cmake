# Installs the build into a fresh prefix and plays the start-up there, off screen.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed: ${errors}")
endif()
foreach(file bin/keyhole share/keyhole/assets/shell/00-stage.assets share/keyhole/assets/sounds.assets
    share/applications/keyhole.desktop share/icons/hicolor/scalable/apps/keyhole.svg)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()
file(WRITE ${PREFIX}/boot.khs "wait 3000\nexpect frame 5\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=KEYHOLE_ASSETS
    ${PREFIX}/bin/keyhole --script ${PREFIX}/boot.khs --screenshot ${PREFIX}/menu.png
    --data-dir ${PREFIX}/data
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT EXISTS ${PREFIX}/menu.png)
  message(FATAL_ERROR "the installed game did not reach the main menu (${status})\n${errors}\n${output}")
endif()

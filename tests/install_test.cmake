# The programs as a player starts them, away from the checkout's root:
#   cmake -DBUILD_DIR=<build> -DRUNNER=<runner> [-DGAME=<game>] -DSCRIPT=<input script> -DWORK=<scratch>
#         -P install_test.cmake
function(run out code dir)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${dir} OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr
                  RESULT_VARIABLE status)
  set(${out} "${stdout}${stderr}" PARENT_SCOPE)
  if(NOT status EQUAL code)
    message(FATAL_ERROR "${ARGN} (in ${dir}): exit status ${status}, expected ${code}\n${stdout}${stderr}")
  endif()
endfunction()

function(expect text wanted what)
  string(FIND "${text}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: no \"${wanted}\" in:\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
set(elsewhere ${WORK}/elsewhere)
file(MAKE_DIRECTORY ${elsewhere})
set(play --scene Sample --frames 120 --input ${SCRIPT})

# --version: the program's name, the project's version and, from a checkout, the commit.
set(version_line "^[a-z-]+ [0-9]+\\.[0-9]+\\.[0-9]+( \\(commit [0-9a-f]+(-dirty)?\\))?\n$")
foreach(program ${RUNNER} ${GAME})
  run(version 0 ${elsewhere} ${program} --version)
  get_filename_component(name ${program} NAME)
  if(NOT version MATCHES "${version_line}" OR NOT version MATCHES "^${name} ")
    message(FATAL_ERROR "${program} --version printed \"${version}\"")
  endif()
endforeach()

# The build's runner from another working folder finds the checkout's content.
run(out 0 ${elsewhere} ${RUNNER} ${play})
expect("${out}" "Ran 120 frames of Sample" "the build's runner started elsewhere")

# Installed to a prefix, the runner finds the content installed beside it.
run(out 0 ${WORK} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK}/prefix)
run(out 0 ${elsewhere} ${WORK}/prefix/bin/platformer-runner ${play})
expect("${out}" "Ran 120 frames of Sample" "the runner installed to a prefix")
run(out 0 ${elsewhere} ${WORK}/prefix/bin/platformer-runner --check)
expect("${out}" "0 problem(s) found in ${WORK}/prefix/share/platformer/content" "the installed content check")

# A program with no content near it names every place it looked in, and how to give one.
file(MAKE_DIRECTORY ${WORK}/lonely/bin)
file(COPY ${RUNNER} DESTINATION ${WORK}/lonely/bin)
execute_process(COMMAND ${WORK}/lonely/bin/platformer-runner ${play} WORKING_DIRECTORY ${elsewhere}
                ERROR_VARIABLE out RESULT_VARIABLE status)
if(EXISTS /usr/local/share/platformer/content/project.json)
  message(STATUS "content installed in /usr/local: the lonely runner finds it, not checked")
else()
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "a runner without content: exit status ${status}, expected 2\n${out}")
  endif()
  foreach(place lonely/bin/content lonely/content lonely/share/platformer/content)
    expect("${out}" "  ${WORK}/${place}\n" "a runner without content")
  endforeach()
  expect("${out}" "--content DIR" "a runner without content")
endif()

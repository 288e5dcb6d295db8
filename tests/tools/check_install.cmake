# Installs the build into a fresh prefix, then builds the host in install_host/ twice
# against the installed files only: once with the compiler and `pkg-config --cflags
# --libs zemjs`, once as a CMake project with find_package(zemjs). Both must run and
# print the script's result. Called by CTest with BUILD_DIR, WORK_DIR, HOST_SOURCE_DIR,
# C_COMPILER and SANITIZE.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run_checked what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${what} failed (${code}):\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

# A sanitized engine needs its runtime in every program that loads it.
set(sanitize_flags "")
if(SANITIZE)
  set(sanitize_flags -fsanitize=address,undefined)
endif()

run_checked("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(installed include/zemjs.h include/zemjs_codes.h bin/zemjs)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "the install has no ${installed}")
  endif()
endforeach()
file(GLOB_RECURSE pc_files ${prefix}/*/zemjs.pc)
file(GLOB_RECURSE libraries ${prefix}/*/libzemjs.so)
file(GLOB_RECURSE configs ${prefix}/*/zemjsConfig.cmake)
if(NOT pc_files OR NOT libraries OR NOT configs)
  message(FATAL_ERROR "the install lacks zemjs.pc, libzemjs.so or zemjsConfig.cmake")
endif()
list(GET pc_files 0 pc_file)
list(GET libraries 0 library)
get_filename_component(pc_dir ${pc_file} DIRECTORY)
get_filename_component(library_dir ${library} DIRECTORY)
set(expected "1111 1789 42")

# pkg-config, with nothing but its output as flags.
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
run_checked("pkg-config" pkg-config --cflags --libs zemjs)
string(STRIP "${last_output}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
run_checked("building the host with pkg-config's flags"
  ${C_COMPILER} ${sanitize_flags} ${HOST_SOURCE_DIR}/host.c ${pc_flags} -o ${WORK_DIR}/host-pkg-config)
set(ENV{LD_LIBRARY_PATH} ${library_dir})
run_checked("running the pkg-config host" ${WORK_DIR}/host-pkg-config)
string(STRIP "${last_output}" answer)
if(NOT answer STREQUAL expected)
  message(FATAL_ERROR "the pkg-config host printed '${answer}', not '${expected}'")
endif()
unset(ENV{LD_LIBRARY_PATH})

# find_package, in a project of its own.
run_checked("configuring the find_package host"
  ${CMAKE_COMMAND} -S ${HOST_SOURCE_DIR} -B ${WORK_DIR}/cmake-host
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${sanitize_flags}")
run_checked("building the find_package host" ${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-host)
run_checked("running the find_package host" ${WORK_DIR}/cmake-host/host)
string(STRIP "${last_output}" answer)
if(NOT answer STREQUAL expected)
  message(FATAL_ERROR "the find_package host printed '${answer}', not '${expected}'")
endif()

# The installed command runs with the installed library.
run_checked("running the installed zemjs" ${prefix}/bin/zemjs -e "document.write(6 * 7)")
if(NOT last_output STREQUAL "42")
  message(FATAL_ERROR "the installed zemjs printed '${last_output}', not '42'")
endif()

# Build helpers shared by every deliverable.

# Warnings for our own code. Third-party headers come in as SYSTEM includes.
function(kavrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Sources of a folder: every .cpp below it (new files need no CMake edit).
function(kavrel_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A deliverable library. The links are the binding of the deliverables: they
# are kept even when no symbol is used yet, so the load-time graph is exact.
function(kavrel_library name)
  cmake_parse_arguments(K "" "" "DIRS;LINKS" ${ARGN})
  kavrel_sources(srcs ${K_DIRS})
  add_library(${name} SHARED ${srcs})
  kavrel_warnings(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC KvlRuntime PRIVATE ${K_LINKS})
  target_link_options(${name} PRIVATE "LINKER:--no-as-needed")
endfunction()

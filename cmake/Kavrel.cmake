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

# Headers most files include, parsed once into a precompiled header: the
# standard library and the platform's most used headers (their parsing was
# about half of a file's compile time). The libraries share one such header
# and the test programs another (with GoogleTest); their compile flags are
# the same within each set, so the one made first is valid for the others.
# The platform's headers are named as the sources name them, found through
# the include path, so the header's text is the same in every checkout and
# its compiler-cache entry is shared between checkouts side by side.
set(KAVREL_PCH_STANDARD
  <algorithm> <atomic> <chrono> <cstdint> <filesystem> <fstream>
  <functional> <map> <memory> <mutex> <optional> <set> <sstream>
  <string> <string_view> <thread> <vector>)
set(KAVREL_PCH_PLATFORM
  <runtime/core/text.h>
  <runtime/core/datetime.h>
  <runtime/core/picture.h>
  <runtime/storage/storage.h>
  <runtime/abc/error/request.h>
  <runtime/abc/files/fetch.h>
  <runtime/abc/files/open_tables.h>
  <runtime/ui/thread.h>
  <runtime/ui/window.h>
  <runtime/ui/declare.h>
  <runtime/ui/registry.h>
  <runtime/ui/model.h>
  <runtime/abc/browse/browse.h>
  <runtime/report/report.h>
  <common/catalog/catalog.h>)

# Gives a target the precompiled header of its set (`set` names a global
# property holding the set's first target), making it for the first one.
function(kavrel_precompiled target set)
  # A header made with other flags is read as text again: say so.
  target_compile_options(${target} PRIVATE -Winvalid-pch)
  get_property(owner GLOBAL PROPERTY ${set})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY ${set} ${target})
  endif()
endfunction()

# Unity batches of a library (KAVREL_UNITY_LIBS): files compiled up to
# KAVREL_UNITY_LIB_BATCH at a time as one unit, grouped by
# scripts/unity_groups.py so that no file of a batch declares a name that
# another one, or a header it brings in, spells; the others compile alone.
# The grouping is checked again before each build of the library, failing it
# when an edited file no longer fits its batch.
option(KAVREL_UNITY_TESTS "Compile test files in unity batches" ON)
option(KAVREL_UNITY_LIBS "Compile library files in unity batches" ON)
set(KAVREL_UNITY_LIB_BATCH 8 CACHE STRING "Library files in one unity batch")
find_package(Python3 COMPONENTS Interpreter)
function(kavrel_library_unity target)
  if(NOT KAVREL_UNITY_LIBS OR NOT Python3_Interpreter_FOUND)
    return()
  endif()
  set(script ${PROJECT_SOURCE_DIR}/scripts/unity_groups.py)
  set(groups ${CMAKE_CURRENT_BINARY_DIR}/${target}.unity_groups)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${script} --size ${KAVREL_UNITY_LIB_BATCH}
      --out ${groups} ${PROJECT_SOURCE_DIR} ${ARGN}
    COMMAND_ERROR_IS_FATAL ANY)
  file(STRINGS ${groups} lines)
  if(NOT lines)
    return()
  endif()
  set(batched)
  foreach(line IN LISTS lines)
    string(FIND "${line}" " " at)
    string(SUBSTRING "${line}" 0 ${at} group)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${line}" ${at} -1 file)
    # Groups named here: a file added to the target elsewhere joins none.
    set_source_files_properties(${file} TARGET_DIRECTORY ${target}
      PROPERTIES UNITY_GROUP ${target}_${group})
    list(APPEND batched ${file})
  endforeach()
  # In a batch a file is included, so GCC takes its types for a header's and
  # warns of members whose types are in an unnamed namespace; they are still
  # one unit's. Said in the batch's source, the compile flags stay the same.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP
    UNITY_BUILD_CODE_BEFORE_INCLUDE "#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"")
  set(stamp ${groups}.checked)
  file(STRINGS ${groups}.headers headers)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${script} --verify ${groups} ${PROJECT_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${script} ${batched} ${headers} VERBATIM)
  add_custom_target(${target}_unity_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_unity_check)
endfunction()

# A deliverable library. The links are the binding of the deliverables: they
# are kept even when no symbol is used yet, so the load-time graph is exact.
function(kavrel_library name)
  cmake_parse_arguments(K "" "" "DIRS;LINKS" ${ARGN})
  kavrel_sources(srcs ${K_DIRS})
  add_library(${name} SHARED ${srcs})
  kavrel_library_unity(${name} ${srcs})
  # No <name>_EXPORTS define (nothing reads it): the libraries' flags stay
  # the same, so they share one precompiled header.
  set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  kavrel_warnings(${name})
  kavrel_precompiled(${name} kavrel_library_pch_owner ${KAVREL_PCH_STANDARD} ${KAVREL_PCH_PLATFORM})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC KvlRuntime PRIVATE ${K_LINKS})
  target_link_options(${name} PRIVATE "LINKER:--no-as-needed")
endfunction()

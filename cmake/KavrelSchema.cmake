# Table declarations (.kdd, docs/table-declarations.md) turned into C++ by the
# generator kvl_schemagen (tools/schemagen).
#
#   kavrel_schema(TARGET <target> FILES <file.kdd>... [NAME <name>] [NAMESPACE <ns>]
#                 [MANAGERS])
#
# MANAGERS also generates the per-thread manager references (Access::<label>,
# Relate::<label>, "<name>_managers.h") for a target that links the file
# managers.
# runs the generator on all the files together (relations may cross files) and
# adds the generated sources to the target, with their folder on its include
# path (#include "<name>_schema.h"). NAME defaults to the target's name,
# NAMESPACE to kvl. The target may be defined later or in another folder: the
# sources are then attached once the whole project has been read.
#
# Test groups need no CMake: the declarations in tests/<group>/schema/*.kdd are
# generated into kvl_<group>_tests ("<group>_test_schema.h", and for groups
# above the file managers "<group>_test_managers.h") and
# bench_<group>_bench ("<group>_bench_schema.h"), in the namespace
# kvl::<group>_schema.

cmake_policy(SET CMP0118 NEW)  # generated sources are known in every folder

function(_kavrel_schema_attach target name outdir custom)
  if(NOT TARGET ${target})
    return()
  endif()
  get_property(cpps GLOBAL PROPERTY KAVREL_SCHEMA_${name}_SOURCES)
  target_sources(${target} PRIVATE ${cpps})
  target_include_directories(${target} PUBLIC ${outdir})
  if(custom)
    add_dependencies(${target} ${custom})
  endif()
endfunction()

function(kavrel_schema)
  cmake_parse_arguments(S "MANAGERS" "TARGET;NAME;NAMESPACE" "FILES" ${ARGN})
  if(NOT S_TARGET OR NOT S_FILES)
    message(FATAL_ERROR "kavrel_schema: TARGET and FILES are required")
  endif()
  if(NOT S_NAME)
    string(MAKE_C_IDENTIFIER ${S_TARGET} S_NAME)
  endif()
  if(NOT S_NAMESPACE)
    set(S_NAMESPACE kvl)
  endif()
  set(outdir ${CMAKE_BINARY_DIR}/schema/${S_NAME})
  set(outputs ${outdir}/${S_NAME}_schema.h ${outdir}/${S_NAME}_registry.cpp)
  set(cpps ${outdir}/${S_NAME}_registry.cpp)
  set(flags)
  if(S_MANAGERS)
    set(flags --managers)
    list(APPEND outputs ${outdir}/${S_NAME}_managers.h ${outdir}/${S_NAME}_managers.cpp)
    list(APPEND cpps ${outdir}/${S_NAME}_managers.cpp)
  endif()
  set(files)
  foreach(f IN LISTS S_FILES)
    get_filename_component(abs ${f} ABSOLUTE)
    get_filename_component(stem ${f} NAME_WE)
    list(APPEND files ${abs})
    list(APPEND outputs ${outdir}/tables/${stem}.h ${outdir}/${stem}.cpp)
    list(APPEND cpps ${outdir}/${stem}.cpp)
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND kvl_schemagen --out ${outdir} --name ${S_NAME} --namespace ${S_NAMESPACE} ${flags} ${files}
    DEPENDS kvl_schemagen ${files}
    COMMENT "Generating tables of ${S_NAME}"
    VERBATIM)
  set_property(GLOBAL PROPERTY KAVREL_SCHEMA_${S_NAME}_SOURCES ${cpps})
  get_property(here DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  if(TARGET ${S_TARGET} AND ${S_TARGET} IN_LIST here)
    target_sources(${S_TARGET} PRIVATE ${cpps})
    target_include_directories(${S_TARGET} PUBLIC ${outdir})
  else()
    # Built by a target of this folder; the consumer is attached at the end.
    add_custom_target(kvl_schema_${S_NAME} DEPENDS ${outputs})
    cmake_language(EVAL CODE "
      cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL
        _kavrel_schema_attach \"${S_TARGET}\" \"${S_NAME}\" \"${outdir}\" kvl_schema_${S_NAME})")
  endif()
endfunction()

# Test groups' own declarations.
function(_kavrel_schema_test_groups)
  file(GLOB groups LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
  foreach(dir IN LISTS groups)
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    get_filename_component(group ${dir} NAME)
    file(GLOB kdd CONFIGURE_DEPENDS ${dir}/schema/*.kdd)
    if(NOT kdd)
      continue()
    endif()
    # Groups above the file managers also get the generated Access::/Relate::
    # references; storage's, the server's and the data mover's tests link no
    # managers and files' tests declare their own.
    set(managers MANAGERS)
    if(group STREQUAL "storage" OR group STREQUAL "files" OR group STREQUAL "postgres" OR group STREQUAL "migrate")
      set(managers)
    endif()
    if(TARGET kvl_${group}_tests)
      kavrel_schema(TARGET kvl_${group}_tests FILES ${kdd} NAME ${group}_test NAMESPACE kvl::${group}_schema ${managers})
    endif()
    if(TARGET bench_${group}_bench)
      kavrel_schema(TARGET bench_${group}_bench FILES ${kdd} NAME ${group}_bench NAMESPACE kvl::${group}_schema)
      # The declarations' INCLUDEs are relative to tests/, as in the test program.
      target_include_directories(bench_${group}_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _kavrel_schema_test_groups)

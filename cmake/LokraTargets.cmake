# Helpers shared by every target of the project.

# zel_library(NAME SOURCES ... LINKS ...): one static library per layer.
function(zel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# zel_gtest(NAME SOURCES ... LINKS ... [DATABASE]): a GoogleTest program run by CTest.
# DATABASE marks tests that need the private PostgreSQL server (scripts/dev-db);
# CTest runs test_templates_setup (tests/support) before them.
function(zel_gtest name)
  cmake_parse_arguments(ARG "DATABASE" "TIMEOUT" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_DATABASE)
    set_tests_properties(${name} PROPERTIES LABELS database FIXTURES_REQUIRED test_templates)
  endif()
endfunction()

# zel_qtest(NAME SOURCES ... LINKS ...): a Qt Test widget test, run offscreen.
function(zel_qtest name)
  cmake_parse_arguments(ARG "DATABASE" "TIMEOUT" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_DATABASE)
    set_tests_properties(${name} PROPERTIES LABELS database FIXTURES_REQUIRED test_templates)
  endif()
endfunction()

# zel_sql_resources(TARGET GENERATOR gen FOLDER dir PREFIX /sql/... NAMES ...
#                   [FRAGMENTS dir]): expands the script templates FOLDER/NAME.sql
# with the generator program at build time and carries the results as the
# target's resources PREFIX/NAME.sql.
function(zel_sql_resources target)
  cmake_parse_arguments(ARG "" "GENERATOR;FOLDER;PREFIX;FRAGMENTS" "NAMES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/sql/${ARG_FOLDER})
  set(templates)
  set(outputs)
  foreach(name IN LISTS ARG_NAMES)
    list(APPEND templates ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/${name}.sql)
    list(APPEND outputs ${out}/${name}.sql)
  endforeach()
  set(fragment_args)
  set(fragment_files)
  if(ARG_FRAGMENTS)
    set(fragment_args --fragments ${ARG_FRAGMENTS})
    file(GLOB fragment_files CONFIGURE_DEPENDS ${ARG_FRAGMENTS}/*.sql)
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${ARG_GENERATOR} ${fragment_args} --out ${out} ${templates}
    COMMAND ${CMAKE_COMMAND} -E touch ${outputs}
    DEPENDS ${ARG_GENERATOR} ${templates} ${fragment_files}
    COMMENT "Expanding the SQL scripts of ${target} (${ARG_FOLDER})"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "${target}_${ARG_FOLDER}_sql" resource)
  qt_add_resources(${target} ${resource}
    PREFIX ${ARG_PREFIX}
    BASE ${out}
    FILES ${outputs})
endfunction()

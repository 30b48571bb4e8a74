# How the build stays fast from nothing on a small machine: libraries and
# programs are unity builds compiled against a few shared precompiled headers,
# moc runs only where a class needs it, test code is compiled for debugging
# rather than speed, the linker is mold where Debian has it, and the development
# build keeps line tables (-g1) rather than full debug info.
# scripts/build-from-nothing measures the effect of each of these; the
# options turn them off one by one to compare.

option(LOKRA_UNITY_BUILD "Compile each target's sources in batches" ON)
option(LOKRA_PRECOMPILED_HEADERS "Compile against shared precompiled headers" ON)

# A development build: optimised as shipped, with line tables for backtraces
# and profilers (full -g costs a quarter of the compile time).
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")

# Test code (everything below tests/) is compiled at -Og: its table-driven
# bodies cost nearly twice the compile time at -O2. The code under test and
# the benchmarks keep the build's own optimisation.
set(LOKRA_TEST_OPTIONS -Og)

include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=mold" LOKRA_HAVE_MOLD)
if(LOKRA_HAVE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# GCC takes a precompiled header only where each macro it was made with is
# defined alike, so there is one per flavour, chosen by what a target links:
# QtCore alone or the widgets, with or without GoogleTest.
set(LOKRA_PCH_CORE
  <algorithm> <functional> <map> <memory> <optional> <set> <stdexcept> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDebug> <QDir> <QElapsedTimer> <QFile>
  <QFileInfo> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QLocale>
  <QLoggingCategory> <QMap> <QObject> <QPointer> <QRegularExpression> <QSet> <QSettings>
  <QString> <QStringList> <QTemporaryDir> <QTimer> <QUrl> <QVariant>)
set(LOKRA_PCH_WIDGETS
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFormLayout> <QGridLayout>
  <QGroupBox> <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit> <QMenu> <QMenuBar>
  <QMessageBox> <QPushButton> <QTextEdit> <QToolButton> <QTreeView> <QVBoxLayout> <QWidget>)
set(LOKRA_PCH_GTEST <gtest/gtest.h>)

# The target that makes a flavour's precompiled header, and beside it the
# checksum that ccache hashes instead of the header's 150-200 MB (ccache's
# pch_external_checksum), which otherwise costs half a second a compile.
function(lokra_pch_target flavour)
  set(name lokra_pch_${flavour})
  if(TARGET ${name})
    return()
  endif()
  set(stub ${PROJECT_BINARY_DIR}/pch/${flavour}.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// The translation unit that makes the ${flavour} precompiled header.\n")
  endif()
  add_library(${name} OBJECT ${stub})
  set(headers ${LOKRA_PCH_CORE})
  set(links Qt6::Core)
  if(flavour MATCHES "widgets")
    list(APPEND headers ${LOKRA_PCH_WIDGETS})
    set(links Qt6::Widgets)
  endif()
  if(flavour MATCHES "gtest")
    list(APPEND headers ${LOKRA_PCH_GTEST})
    list(APPEND links GTest::gtest)
  endif()
  target_link_libraries(${name} PRIVATE ${links})
  target_precompile_headers(${name} PRIVATE ${headers})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)

  set(gch ${PROJECT_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.gch)
  add_custom_command(OUTPUT ${gch}.sum
    COMMAND ${CMAKE_COMMAND} -DFILE=${gch} -DSUM=${gch}.sum -P ${PROJECT_SOURCE_DIR}/cmake/LokraChecksum.cmake
    DEPENDS ${gch} ${name}
    COMMENT "Checksum of the ${flavour} precompiled header"
    VERBATIM)
  add_custom_target(${name}_sum DEPENDS ${gch}.sum)
endfunction()

# Everything a target links, through the interface links of its libraries.
# A library's private link ($<LINK_ONLY:x>) brings no compile definitions to
# its users, so it does not count; other generator expressions are not followed.
function(lokra_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
    endif()
    get_target_property(imported ${current} IMPORTED)
    if(current STREQUAL target)
      get_target_property(links ${current} LINK_LIBRARIES)
    else()
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
      if(NOT link MATCHES "^\\$<" AND NOT link MATCHES "-NOTFOUND$")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Whether any of the target's sources, or the header of the same name beside
# one, holds a class for moc; and whether only sources do (their moc output is
# included by the source itself, so the target's moc compilation is empty).
function(lokra_moc_classes target out_any out_headers)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(any FALSE)
  set(headers FALSE)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
    cmake_path(REPLACE_EXTENSION path LAST_ONLY .h OUTPUT_VARIABLE header)
    foreach(file IN ITEMS ${path} ${header})
      if(EXISTS ${file})
        file(STRINGS ${file} found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(found)
          set(any TRUE)
          if(file MATCHES "\\.h$" OR path MATCHES "\\.h$")
            set(headers TRUE)
          endif()
        endif()
      endif()
    endforeach()
  endforeach()
  set(${out_any} ${any} PARENT_SCOPE)
  set(${out_headers} ${headers} PARENT_SCOPE)
endfunction()

# Compiles the target's sources in batches of eight: generated sources that
# include them by their path below the project folder. CMake's own unity
# build includes them by absolute path, so that another clone or work tree of
# the same sources never finds the objects in ccache (CCACHE_BASEDIR only
# rewrites the command line). A source with compile settings of its own is
# compiled alone.
set(LOKRA_UNITY_BATCH_SIZE 8)
function(lokra_unity_sources target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(batched)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE inside)
    if(NOT inside)
      continue()
    endif()
    get_source_file_property(definitions ${path} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    get_source_file_property(options ${path} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    get_source_file_property(skip ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(definitions OR options OR skip)
      continue()
    endif()
    list(APPEND batched ${path})
  endforeach()
  if(NOT batched)
    return()
  endif()
  set(unity_sources)
  set(content)
  set(count 0)
  list(LENGTH batched total)
  foreach(path IN LISTS batched)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR in_batch "${count} % ${LOKRA_UNITY_BATCH_SIZE}")
    if(in_batch EQUAL 0 OR count EQUAL total)
      list(LENGTH unity_sources batch)
      set(unity ${binary_dir}/${target}_unity/unity_${batch}.cpp)
      file(CONFIGURE OUTPUT ${unity} CONTENT "// The build's batch ${batch} of ${target}.\n${content}" @ONLY)
      list(APPEND unity_sources ${unity})
      set(content)
    endif()
  endforeach()
  set_source_files_properties(${batched} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${unity_sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # In a unity source every file is an included one, where GCC takes a test
  # fixture in an anonymous namespace for a header's mistake.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

function(lokra_speed_up_target target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR target MATCHES "^lokra_pch_")
    return()
  endif()
  get_target_property(source_dir ${target} SOURCE_DIR)
  string(FIND "${source_dir}/" "${PROJECT_SOURCE_DIR}/tests/" test_pos)
  if(test_pos EQUAL 0)
    target_compile_options(${target} PRIVATE ${LOKRA_TEST_OPTIONS})
  endif()

  # moc only where a class needs it: otherwise its generated source is empty,
  # yet costs a compile.
  get_target_property(automoc ${target} AUTOMOC)
  set(empty_moc_compilation TRUE)
  if(automoc)
    lokra_moc_classes(${target} moc_any moc_headers)
    if(NOT moc_any)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    elseif(moc_headers)
      set(empty_moc_compilation FALSE)
    endif()
  endif()

  if(LOKRA_UNITY_BUILD)
    lokra_unity_sources(${target})
  endif()

  if(NOT LOKRA_PRECOMPILED_HEADERS)
    return()
  endif()
  lokra_link_closure(${target} closure)
  if(NOT "Qt6::Core" IN_LIST closure)
    return()
  endif()
  set(flavour core)
  if("Qt6::Widgets" IN_LIST closure)
    set(flavour widgets)
  endif()
  if(test_pos EQUAL 0 AND "GTest::gtest" IN_LIST closure)
    set(flavour ${flavour}_gtest)
  endif()
  lokra_pch_target(${flavour})
  target_precompile_headers(${target} REUSE_FROM lokra_pch_${flavour})
  add_dependencies(${target} lokra_pch_${flavour}_sum)
  if(empty_moc_compilation)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# Every target defined below DIR and its subdirectories.
function(lokra_all_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    lokra_all_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(lokra_speed_up_build)
  lokra_all_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    lokra_speed_up_target(${target})
  endforeach()
endfunction()

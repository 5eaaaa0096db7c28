# The migration texts are compiled in byte for byte: each file becomes an
# array, so no editor or string-literal rule can touch a blank of it.
set(migration_files
  0001_create_initial_tables
  0002_add_sample_patients
  0003_add_sample_checklists
  0004_update_examiner_brannoc_to_zhangsan
  0005_update_examiner_zhangsan_to_linyue)

set(migration_header "// Generated from src/migrations/*.sql; do not edit.\n#pragma once\n#include <string>\nnamespace migration_text {\n")
foreach(file IN LISTS migration_files)
  set(path ${CMAKE_CURRENT_SOURCE_DIR}/migrations/${file}.sql)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "^[0-9]+_" "" name ${file})
  string(APPEND migration_header
    "inline std::string ${name}() {\n"
    "  static const unsigned char bytes[] = {${bytes}};\n"
    "  return std::string(reinterpret_cast<const char*>(bytes), ${size});\n"
    "}\n")
endforeach()
string(APPEND migration_header "}  // namespace migration_text\n")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/migration_texts.hpp
  CONTENT "${migration_header}" @ONLY)

add_library(app_migrations STATIC migrations.cpp)
target_include_directories(app_migrations
  PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}
  PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
target_compile_options(app_migrations PRIVATE ${WARNINGS})

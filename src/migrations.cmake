# The migrations are the files in migrations/, named NNNN_description.sql: the
# number is the version, the rest the description, and a new migration is a
# new file with the next number. Their texts are compiled in byte for byte:
# each file becomes an array, so no editor or string-literal rule can touch a
# blank of it.
file(GLOB migration_paths CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/migrations/*.sql)
if(NOT migration_paths)
  message(FATAL_ERROR "src/migrations/ holds no migration")
endif()

set(migration_arrays "")
set(migration_entries "")
set(expected_version 1)
foreach(path IN LISTS migration_paths)  # GLOB sorts them, so by version
  cmake_path(GET path FILENAME file)
  if(NOT file MATCHES "^0*([1-9][0-9]*)_([a-z0-9_]+)\\.sql$")
    message(FATAL_ERROR "src/migrations/${file}: a migration file is named NNNN_description.sql")
  endif()
  set(version ${CMAKE_MATCH_1})
  set(description ${CMAKE_MATCH_2})
  if(NOT version EQUAL expected_version)
    message(FATAL_ERROR
      "src/migrations/${file}: version ${version} where ${expected_version} comes next")
  endif()
  math(EXPR expected_version "${version} + 1")

  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  if(size EQUAL 0)
    message(FATAL_ERROR "src/migrations/${file} is empty")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND migration_arrays "inline constexpr unsigned char bytes_${version}[] = {${bytes}};\n")
  string(APPEND migration_entries "    {${version}, \"${description}\", bytes_${version}, ${size}},\n")
endforeach()

file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/migration_texts.hpp
  CONTENT "// Generated from src/migrations/*.sql; do not edit.
#pragma once
#include <cstddef>
#include <cstdint>
namespace migration_text {
struct File {
  std::int64_t version;
  const char* description;
  const unsigned char* bytes;
  std::size_t size;
};
${migration_arrays}inline constexpr File files[] = {
${migration_entries}};
}  // namespace migration_text
" @ONLY)

add_library(app_migrations STATIC migrations.cpp)
target_include_directories(app_migrations
  PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}
  PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
target_compile_options(app_migrations PRIVATE ${WARNINGS})

# Writes OUTPUT: one function per script NAME=FILE in SCRIPTS, returning the
# file's text. Bytes as hex so that no text can break the literal.
set(body "// Generated from shell/page/*.js.\n#include \"shell/page/scripts.hpp\"\n\nnamespace shell {\n")
foreach(entry IN LISTS SCRIPTS)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "namespace {\nconstexpr char ${name}_text[] = {${bytes}'\\0'};\n}\n"
         "std::string_view ${name}_script() { return {${name}_text, ${size}}; }\n")
endforeach()
string(APPEND body "}  // namespace shell\n")
file(WRITE "${OUTPUT}" "${body}")

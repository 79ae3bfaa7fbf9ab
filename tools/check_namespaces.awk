# Reads one header and prints, one a line, the namespaces at file scope whose blocks declare
# something other than forward declarations ("class X;", "struct X;", "enum class X : int;"),
# using-declarations of names declared elsewhere ("using base::layerServices;") and namespaces
# holding only those.
# Comments, strings and preprocessor lines are left out first. tools/check_naming compares what
# it prints with the namespace the header's folder names.
function flush_block(   body) {
  body = block
  gsub(/(template[ \t\n]*<[^;{}]*>[ \t\n]*)?(class|struct|union|enum[ \t]+class|enum[ \t]+struct)[ \t\n]+[A-Za-z_][A-Za-z0-9_]*[ \t\n]*(:[ \t\n]*[A-Za-z_][A-Za-z0-9_:]*[ \t\n]*)?;/, "", body)
  # using-declarations of names declared elsewhere ("using base::layerServices;")
  gsub(/using[ \t\n]+[A-Za-z_:][A-Za-z0-9_:]*[ \t\n]*;/, "", body)
  gsub(/[ \t\n]/, "", body)
  # nested namespaces left empty by the forward declarations
  while (gsub(/namespace[A-Za-z_][A-Za-z0-9_:]*\{\}/, "", body)) {}
  # code at file scope outside any namespace (a specialization of std::hash, say) is not checked
  if (body != "" && name != "") print name
}
BEGIN { depth = 0; in_comment = 0; name = ""; block = "" }
{
  line = $0
  # block comments, possibly spanning lines
  out = ""
  while (line != "") {
    if (in_comment) {
      end = index(line, "*/")
      if (end == 0) { line = ""; break }
      line = substr(line, end + 2); in_comment = 0
    } else {
      start = index(line, "/*")
      if (start == 0) { out = out line; line = ""; break }
      out = out substr(line, 1, start - 1); line = substr(line, start + 2); in_comment = 1
    }
  }
  line = out
  sub(/\/\/.*/, "", line)
  if (line ~ /^[ \t]*#/) next
  gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
  gsub(/'([^'\\]|\\.)*'/, "''", line)
  rest = line
  while (rest != "") {
    if (depth == 0 && match(rest, /^[ \t]*(inline[ \t]+)?namespace[ \t]+[A-Za-z_][A-Za-z0-9_:]*[ \t]*\{/)) {
      head = substr(rest, RSTART, RLENGTH)
      sub(/^[ \t]*(inline[ \t]+)?namespace[ \t]+/, "", head); sub(/[ \t]*\{$/, "", head)
      name = head; block = ""; depth = 1
      rest = substr(rest, RSTART + RLENGTH)
      continue
    }
    if (depth == 0 && match(rest, /^[ \t]*namespace[ \t]*\{/)) {
      name = "(anonymous)"; block = ""; depth = 1
      rest = substr(rest, RSTART + RLENGTH)
      continue
    }
    c = substr(rest, 1, 1); rest = substr(rest, 2)
    if (c == "{") depth++
    if (c == "}") {
      depth--
      if (depth == 0) { flush_block(); name = ""; continue }
    }
    if (depth > 0) block = block c
    else if (c !~ /[ \t;]/) { outside = 1 }
  }
  if (depth > 0) block = block "\n"
}

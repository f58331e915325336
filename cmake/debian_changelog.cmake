# Writes the package's Debian changelog from CHANGELOG.md:
#   cmake -DCHANGELOG=<CHANGELOG.md> -DVERSION=<x.y> -DMAINTAINER=<Name <mail>> -DOUTPUT=<file> -P debian_changelog.cmake
# Each "## <version>" section becomes one entry; "## Unreleased" belongs to
# the version being built. Bullets become "  * " items, their wrapped lines
# follow indented; "### …" headings inside a section become "  [ … ]" lines.
# The date is SOURCE_DATE_EPOCH's where it is set, so a rebuild is the same.
file(STRINGS "${CHANGELOG}" lines ENCODING UTF-8)
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(out "")
set(entry_version "")
set(entry_body "")
macro(flush_entry)
  if(NOT entry_version STREQUAL "" AND NOT entry_body STREQUAL "")
    string(APPEND out "kalventis (${entry_version}) unstable; urgency=medium\n\n${entry_body}\n -- ${MAINTAINER}  ${date}\n\n")
  endif()
  set(entry_body "")
endmacro()

foreach(line IN LISTS lines)
  if(line MATCHES "^## (.+)$")
    set(heading "${CMAKE_MATCH_1}")
    if(heading STREQUAL "Unreleased")
      set(heading "${VERSION}")
    endif()
    # The unreleased notes and the notes of the version being built are one entry.
    if(NOT heading STREQUAL entry_version)
      flush_entry()
      set(entry_version "${heading}")
    endif()
  elseif(entry_version STREQUAL "")
    # The file's own introduction.
  elseif(line MATCHES "^### (.+)$")
    string(APPEND entry_body "  [ ${CMAKE_MATCH_1} ]\n")
  elseif(line MATCHES "^- (.+)$")
    string(APPEND entry_body "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  +(.+)$")
    string(APPEND entry_body "    ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^[^ ].*$")
    # A paragraph of its own is one item.
    string(APPEND entry_body "  * ${line}\n")
  endif()
endforeach()
flush_entry()
file(WRITE "${OUTPUT}" "${out}")

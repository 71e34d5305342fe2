# gloomhall-headless as a user runs it, one row per case: the command line, where standard input
# comes from and standard output goes, the exit status, what standard error says, and what
# standard output holds. A run that fails must leave nothing on standard output that reads as a
# finished transcript.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A cross build runs the program through its emulator (wine, node).
set(HEADLESS ${EMULATOR} ${HEADLESS})
# node puts /dev/null in place of a closed standard stream before the program starts, so the
# program cannot tell a closed one from an empty input or a bottomless output.
set(closed_streams_seen TRUE)
if(EMULATOR MATCHES "node")
  set(closed_streams_seen FALSE)
endif()
set(transcript ${WORK}/transcript.out)
set(diagnostics ${WORK}/stderr.txt)

# expect(<description> STATUS <status> [ERROR <regex>] [RUN <argument>...] [INPUT <file>]
#        [OUTPUT <file>] [SHELL <line running "$@", without semicolons>] [PIPE_FROM <command>...]
#        [TRANSCRIPT <file> | TRANSCRIPT_EMPTY | TRANSCRIPT_MATCHES <regex> | PART_OF <file>])
# Without ERROR, standard error must be empty; with it, it must be short and hold no byte that a
# terminal could take as a control (messages quote script input). PART_OF: standard output is a
# proper beginning of the file, so never a whole transcript.
function(expect description)
  cmake_parse_arguments(PARSE_ARGV 1 row "TRANSCRIPT_EMPTY"
    "STATUS;ERROR;INPUT;OUTPUT;SHELL;TRANSCRIPT;TRANSCRIPT_MATCHES;PART_OF" "RUN;PIPE_FROM")
  set(command ${HEADLESS} ${row_RUN})
  if(DEFINED row_SHELL)
    set(command sh -c "${row_SHELL}" sh ${command})
  endif()
  set(redirections ERROR_FILE ${diagnostics})
  if(DEFINED row_INPUT)
    list(APPEND redirections INPUT_FILE ${row_INPUT})
  endif()
  if(NOT DEFINED row_OUTPUT)
    set(row_OUTPUT ${transcript})
  endif()
  # A run that hangs (reading an endless input, say) fails its row instead of the whole test.
  list(APPEND redirections OUTPUT_FILE ${row_OUTPUT} TIMEOUT 120)
  file(REMOVE ${transcript})
  if(DEFINED row_PIPE_FROM)
    execute_process(COMMAND ${row_PIPE_FROM} COMMAND ${command} ${redirections}
      RESULT_VARIABLE status)
  else()
    execute_process(COMMAND ${command} ${redirections} RESULT_VARIABLE status)
  endif()
  # On Windows standard error is text, with CRLF line ends.
  file(READ ${diagnostics} err)
  string(REPLACE "\r\n" "\n" err "${err}")
  file(READ ${diagnostics} err_hex HEX)
  set(out "")
  if(EXISTS ${transcript})
    file(READ ${transcript} out)
  endif()

  string(LENGTH "${err_hex}" err_hex_digits)
  set(control_byte "")
  string(REGEX MATCHALL ".." err_bytes "${err_hex}")
  string(REPLACE "0d;0a" "0a" err_bytes "${err_bytes}")
  foreach(byte IN LISTS err_bytes)
    if(NOT byte STREQUAL "0a" AND (byte STRLESS "20" OR byte STREQUAL "7f"))
      set(control_byte ${byte})
      break()
    endif()
  endforeach()
  set(expected "")
  if(DEFINED row_TRANSCRIPT)
    file(READ ${row_TRANSCRIPT} expected)
  endif()
  if(DEFINED row_PART_OF)
    file(READ ${row_PART_OF} whole)
    string(LENGTH "${out}" length)
    string(SUBSTRING "${whole}" 0 ${length} beginning)
  endif()

  # The first thing wrong with the run, if any.
  if(NOT status STREQUAL "${row_STATUS}")
    set(failure "exit status ${status}, expected ${row_STATUS}")
  elseif(NOT DEFINED row_ERROR AND NOT err STREQUAL "")
    set(failure "unexpected standard error")
  elseif(DEFINED row_ERROR AND NOT err MATCHES "${row_ERROR}")
    set(failure "standard error does not match '${row_ERROR}'")
  elseif(err_hex_digits GREATER 800)
    set(failure "a message of more than 400 bytes")
  elseif(NOT control_byte STREQUAL "")
    set(failure "standard error holds the control byte 0x${control_byte}")
  elseif(DEFINED row_TRANSCRIPT AND NOT out STREQUAL expected)
    set(failure "the transcript differs from ${row_TRANSCRIPT}")
  elseif(row_TRANSCRIPT_EMPTY AND NOT out STREQUAL "")
    set(failure "something was written to standard output")
  elseif(DEFINED row_TRANSCRIPT_MATCHES AND NOT out MATCHES "${row_TRANSCRIPT_MATCHES}")
    set(failure "standard output does not match '${row_TRANSCRIPT_MATCHES}'")
  elseif(DEFINED row_PART_OF AND (out STREQUAL whole OR NOT out STREQUAL beginning))
    set(failure "standard output is not a cut-off transcript")
  else()
    message(STATUS "ok: ${description}")
    return()
  endif()
  # SEND_ERROR: the other rows still run, and the test fails at the end.
  message(SEND_ERROR "${description}: ${failure}\nstandard error:\n${err}")
endfunction()

# --- Scripts ---------------------------------------------------------------------------------
set(fixture ${FIXTURES}/escape-pocket.txt)
set(fixture_out ${FIXTURES}/escape-pocket.out)
file(READ ${fixture} text)
string(REPLACE "\n" "\r\n" crlf_text "${text}")
file(WRITE ${WORK}/crlf.txt "${crlf_text}")
string(REPLACE "\n" "\r" cr_text "${text}")
file(WRITE ${WORK}/cr.txt "${cr_text}")
file(WRITE ${WORK}/short.txt "0\n")
file(WRITE ${WORK}/bad.txt "0\n166667\n# fine so far\n166667 +JUMP\n")
file(WRITE ${WORK}/bad-cr.txt "# title\r0\r166667 +JUMP\r")
file(WRITE ${WORK}/overflow.txt "9223372036854775807\n# one tick more\n1\n")
string(ASCII 27 esc)
string(ASCII 7 bel)
file(WRITE ${WORK}/title-escape.txt "0 +${esc}]2;owned${bel}\n")
file(WRITE ${WORK}/clear-screen.txt "${esc}[2J\n")
string(REPEAT "A" 4000 long_word)
file(WRITE ${WORK}/long-word.txt "0 +${long_word}\n")
string(REPEAT "A" 10485760 ten_megabytes)
file(WRITE ${WORK}/long-line.txt "0\n${ten_megabytes}\n")
file(MAKE_DIRECTORY ${WORK}/folder.txt)
set(keys "keys are ENTER ESC 1 2 LEFT RIGHT W S SPACE F TAB LSHIFT RSHIFT")
# Causes as the C library names them; wine's C library words some of them its own way.
set(no_such_file "No such file or directory")
set(is_a_directory "Is a directory")
set(bad_descriptor "Bad file descriptor")
set(file_too_large "File too large")
set(folder_failure "read")  # Linux opens a folder and fails the first read
if(EMULATOR MATCHES "wine")
  set(folder_failure "(open|read)")  # Windows refuses to open it
  foreach(cause no_such_file is_a_directory bad_descriptor file_too_large)
    set(${cause} "[^\n]+")
  endforeach()
endif()

# --- Runs that succeed -----------------------------------------------------------------------
expect("script file" STATUS 0 RUN ${fixture} TRANSCRIPT ${fixture_out})
expect("standard input" STATUS 0 INPUT ${fixture} TRANSCRIPT ${fixture_out})
expect("CRLF line ends" STATUS 0 RUN ${WORK}/crlf.txt TRANSCRIPT ${fixture_out})
expect("CR line ends" STATUS 0 INPUT ${WORK}/cr.txt TRANSCRIPT ${fixture_out})
expect("script runs out" STATUS 0 RUN ${WORK}/short.txt
  TRANSCRIPT_MATCHES "\nactivate 1\nend of script\n$")
expect("help" STATUS 0 RUN --help TRANSCRIPT_MATCHES "^usage: gloomhall-headless \\[SCRIPT\\]\n")
# The version is project()'s in the top CMakeLists.txt, the one the packages are named after.
string(REPLACE "." "\\." version_pattern "${VERSION}")
expect("version" STATUS 0 RUN --version TRANSCRIPT_MATCHES "^gloomhall-headless ${version_pattern}\n$")

# --- Command lines and scripts that are refused: status 2, nothing run -----------------------
expect("two arguments" STATUS 2 RUN a b ERROR "^usage: gloomhall-headless" TRANSCRIPT_EMPTY)
expect("missing script" STATUS 2 RUN ${WORK}/no-such-script.txt TRANSCRIPT_EMPTY
  ERROR "^gloomhall-headless: cannot open script '[^']*no-such-script.txt': ${no_such_file}; give")
expect("malformed script" STATUS 2 RUN ${WORK}/bad.txt TRANSCRIPT_EMPTY
  ERROR "bad.txt': line 4: unknown key 'JUMP'; ${keys}\n$")
expect("malformed script, CR line ends" STATUS 2 INPUT ${WORK}/bad-cr.txt TRANSCRIPT_EMPTY
  ERROR "^gloomhall-headless: standard input: line 3: unknown key 'JUMP'")
expect("clock past 64 bits" STATUS 2 RUN ${WORK}/overflow.txt TRANSCRIPT_EMPTY
  ERROR "line 3: the clock would pass the 64-bit range")
expect("escape sequence in a key" STATUS 2 RUN ${WORK}/title-escape.txt TRANSCRIPT_EMPTY
  ERROR "line 1: unknown key '\\\\x1b]2;owned\\\\x07'")
expect("escape sequence as ticks" STATUS 2 RUN ${WORK}/clear-screen.txt TRANSCRIPT_EMPTY
  ERROR "line 1: expected a whole number of ticks first, found '\\\\x1b\\[2J'")
expect("long word" STATUS 2 RUN ${WORK}/long-word.txt TRANSCRIPT_EMPTY
  ERROR "line 1: unknown key 'A+'\\.\\.\\. \\(cut; 4000 bytes in all\\); keys")
expect("10 MB line" STATUS 2 RUN ${WORK}/long-line.txt TRANSCRIPT_EMPTY
  ERROR "line 2: the line is longer than 4096 bytes")
expect("directory as script" STATUS 2 RUN ${WORK}/folder.txt TRANSCRIPT_EMPTY
  ERROR "^gloomhall-headless: cannot ${folder_failure} script '[^']*folder.txt': ${is_a_directory}")

# --- Input and output that fail: these need a POSIX shell and the host's devices -------------
if(CMAKE_HOST_UNIX)
  execute_process(COMMAND printf "0\\n1\\000\\n" OUTPUT_FILE ${WORK}/nul-byte.txt)
  expect("NUL byte" STATUS 2 RUN ${WORK}/nul-byte.txt TRANSCRIPT_EMPTY
    ERROR "line 2: expected a whole number of ticks first, found '1\\\\x00'")
  expect("directory on standard input" STATUS 2 INPUT ${WORK}/folder.txt TRANSCRIPT_EMPTY
    ERROR "^gloomhall-headless: cannot read standard input: ${is_a_directory}\n$")
  if(closed_streams_seen)
    expect("standard input closed" STATUS 2 SHELL [[exec "$@" <&-]] TRANSCRIPT_EMPTY
      ERROR "^gloomhall-headless: cannot read standard input: ${bad_descriptor}\n$")
  endif()
  expect("endless zeros" STATUS 2 RUN /dev/zero TRANSCRIPT_EMPTY
    ERROR "'/dev/zero': line 1: the line is longer than 4096 bytes")
  string(REPEAT "#" 4000 comment)
  expect("endless script" STATUS 2 PIPE_FROM yes "${comment}" TRANSCRIPT_EMPTY
    ERROR "^gloomhall-headless: standard input: line [0-9]+: the script is longer than 268435456 bytes")
  expect("disk full" STATUS 1 RUN ${fixture} OUTPUT /dev/full
    ERROR "^gloomhall-headless: cannot write the transcript: No space left on device\n$")
  if(closed_streams_seen)
    expect("standard output closed" STATUS 1 RUN ${fixture} SHELL [[exec "$@" >&-]]
      ERROR "^gloomhall-headless: cannot write the transcript: ${bad_descriptor}\n$")
  endif()
  expect("file size limit" STATUS 1 RUN ${fixture} PART_OF ${fixture_out}
    SHELL [[trap '' XFSZ && ulimit -f 64 && exec "$@"]]
    ERROR "^gloomhall-headless: cannot write the transcript: ${file_too_large}\n$")
endif()

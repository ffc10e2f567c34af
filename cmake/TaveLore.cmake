# Helpers that every folder's CMakeLists.txt uses.

set(TL_WARNINGS -Wall -Wextra)
option(TL_WERROR "Fail the build of the project's own code on any warning" OFF)
if(TL_WERROR)
  list(APPEND TL_WARNINGS -Werror)
endif()
if(TL_SANITIZE)
  # -O1 keeps whole stack traces and runs the sanitized tests and fuzzers two
  # to four times faster than -O0.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -O1)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TL_FUZZ)
  # Every library is instrumented for coverage, so the fuzzers are steered by
  # the code they reach, not only by their own source files.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# tl_pixel_loops(<source> ...)
# Sources of pixel loops, which compare nothing that an input steers: fuzz
# builds do not trace their comparisons, which would otherwise take a large
# part of the time of every fuzz target that draws (the whole-game one most).
function(tl_pixel_loops)
  if(TL_FUZZ)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
  endif()
endfunction()

# tl_library(<target> SOURCES ... [LIBS ...])
# A static library for one source folder. Headers are included by their path
# from the top of the tree: #include "libs/rez/RezMgr.h".
function(tl_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${TL_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# tl_test(<name> SOURCES ... LIBS ... [LABELS ...] [SHARDS <n>])
# A GoogleTest executable registered with CTest. Each test gets a private
# XDG_DATA_HOME (made at configure time, as a player's data folder exists)
# and runs under SDL's dummy drivers, so none needs a display, a sound card
# or the player's files. SHARDS splits a long executable into n CTest tests
# (<name>_0 ...), each running its share of the cases in its own data
# folder, so that they run side by side.
function(tl_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  set(labels unit ${ARG_LABELS})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    if(ARG_SHARDS EQUAL 1)
      set(test ${name})
      set(sharding "")
    else()
      set(test ${name}_${shard})
      set(sharding "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard};")
    endif()
    add_test(NAME ${test} COMMAND ${name})
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/testdata/${test})
    set(environment "${sharding}XDG_DATA_HOME=${PROJECT_BINARY_DIR}/testdata/${test};TL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    if(NOT "x11" IN_LIST ARG_LABELS)
      # Run only under Xvfb (test.sh) when labelled x11: a real window, not
      # the dummy driver.
      set(environment "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;${environment}")
    endif()
    set_tests_properties(${test} PROPERTIES
      LABELS "${labels}"
      # The whole-game tests run hundreds of starts; under the sanitizers they
      # take several minutes.
      TIMEOUT 1200
      ENVIRONMENT "${environment}")
  endforeach()
endfunction()

# tl_fuzz(<name> SOURCES ... LIBS ...)
# A libFuzzer target over LLVMFuzzerTestOneInput. Its seed corpus lives in
# fuzz/corpus/<name>/. With TL_FUZZ the real fuzzer is built (test.sh runs
# it briefly); without, a replay program feeds it every corpus file under
# CTest, so the seeds are checked in every build.
function(tl_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  if(TL_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY TL_FUZZ_TARGETS "${name}:${corpus}")
  else()
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/support/ReplayMain.cpp)
  endif()
  target_compile_options(${name} PRIVATE ${TL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  if(TL_FUZZ)
    add_test(NAME ${name}_corpus COMMAND ${name} -runs=0 ${corpus})
  else()
    add_test(NAME ${name}_corpus COMMAND ${name} ${corpus})
  endif()
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/testdata/${name})
  set_tests_properties(${name}_corpus PROPERTIES LABELS "fuzzcorpus" TIMEOUT 300
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${PROJECT_BINARY_DIR}/testdata/${name}")
endfunction()

# tl_bench(<name> SOURCES ... LIBS ...): a Google Benchmark program in bench/.
# Benchmarks are built with the tree but never run as tests.
function(tl_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# Writes fuzz-targets.txt (name:corpus a line) for test.sh.
function(tl_write_fuzz_list)
  get_property(targets GLOBAL PROPERTY TL_FUZZ_TARGETS)
  string(REPLACE ";" "\n" lines "${targets}")
  file(WRITE ${PROJECT_BINARY_DIR}/fuzz-targets.txt "${lines}\n")
endfunction()

# tl_embed_resource(TYPE <type> NAME <name> FILE <path> [DEPENDS <targets or files>...])
# Embeds a file in the executable as a resource that FindResourceA finds by
# name and type. The blobs are assembled with .incbin into the object
# library tl_resources, which the executable and whole-game tests link.
function(tl_embed_resource)
  cmake_parse_arguments(ARG "" "TYPE;NAME;FILE" "DEPENDS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TL_RESOURCES "${ARG_TYPE}|${ARG_NAME}|${ARG_FILE}")
  set_property(GLOBAL APPEND PROPERTY TL_RESOURCE_DEPENDS ${ARG_DEPENDS})
endfunction()

# Builds tl_resources from every tl_embed_resource call; run once, last.
function(tl_write_resource_library)
  get_property(resources GLOBAL PROPERTY TL_RESOURCES)
  get_property(depends GLOBAL PROPERTY TL_RESOURCE_DEPENDS)
  set(asm "${PROJECT_BINARY_DIR}/resources/EmbeddedResources.S")
  set(table "${PROJECT_BINARY_DIR}/resources/EmbeddedResources.cpp")
  set(asm_text "")
  set(decl_text "")
  set(entry_text "")
  set(files "")
  set(index 0)
  foreach(resource IN LISTS resources)
    string(REPLACE "|" ";" parts "${resource}")
    list(GET parts 0 type)
    list(GET parts 1 name)
    list(GET parts 2 file)
    list(APPEND files ${file})
    string(APPEND asm_text
      "    .section .rodata.tl_res_${index},\"a\"\n    .balign 16\n    .global tl_res_${index}_begin\ntl_res_${index}_begin:\n"
      "    .incbin \"${file}\"\n    .global tl_res_${index}_end\ntl_res_${index}_end:\n    .byte 0\n")
    string(APPEND decl_text "extern \"C\" const unsigned char tl_res_${index}_begin[], tl_res_${index}_end[];\n")
    string(APPEND entry_text "    {\"${type}\", \"${name}\", tl_res_${index}_begin, static_cast<size_t>(tl_res_${index}_end - tl_res_${index}_begin)},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND asm_text "    .section .note.GNU-stack,\"\",@progbits\n")
  if(index EQUAL 0)
    set(entry_text "    {\"\", \"\", nullptr, 0},\n")
  endif()
  file(CONFIGURE OUTPUT ${asm} CONTENT "${asm_text}" @ONLY)
  file(CONFIGURE OUTPUT ${table} CONTENT
"// Generated by the build: the table of embedded resources.
#include \"platform/win32/Resources.h\"
${decl_text}
namespace {
const EmbeddedResource kResources[] = {
${entry_text}};
const bool kRegistered = (RegisterEmbeddedResources(kResources, ${index}), true);
}  // namespace
" @ONLY)
  add_library(tl_resources OBJECT ${asm} ${table})
  target_link_libraries(tl_resources PUBLIC tl_platform_win32)
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS "${files}")
  foreach(dep IN LISTS depends)
    if(TARGET ${dep})
      add_dependencies(tl_resources ${dep})
    endif()
  endforeach()
endfunction()

# tl_archive_content(ARCHIVE <MAIN|PARTNER|LOCALIZE|EXTRA> DIR <folder> [DEPENDS <targets>...])
# Adds a folder laid out as the archive tree (GAME/SOUNDS/..., Data/...) to
# what the build packs into that archive, beside data/<ARCHIVE>. Generators
# write their output into such a folder in the build tree and name their
# target in DEPENDS; data/CMakeLists.txt packs everything once, last.
function(tl_archive_content)
  cmake_parse_arguments(ARG "" "ARCHIVE;DIR" "DEPENDS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TL_ARCHIVE_DIRS_${ARG_ARCHIVE} ${ARG_DIR})
  set_property(GLOBAL APPEND PROPERTY TL_ARCHIVE_DEPENDS_${ARG_ARCHIVE} ${ARG_DEPENDS})
endfunction()

# libFuzzer targets over every content reader, seeded from the game's content. ctest runs
# each for FUZZ_RUNS inputs from a fixed seed; tools/fuzz.sh runs one for longer.
set(FUZZ_RUNS 1500 CACHE STRING "Inputs each fuzz target tries under ctest")
set(FUZZ_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz)
set(FUZZ_CONTENT ${CMAKE_SOURCE_DIR}/content)

# target name, then the seed files' globs
set(FUZZ_TARGETS scene template controller clip sprites bindings project store script)
set(FUZZ_SEEDS_scene ${FUZZ_CONTENT}/scenes/*.json)
set(FUZZ_SEEDS_template ${FUZZ_CONTENT}/templates/*.json)
set(FUZZ_SEEDS_controller ${FUZZ_CONTENT}/animations/*.json)
set(FUZZ_SEEDS_clip ${FUZZ_CONTENT}/animations/*.json)
set(FUZZ_SEEDS_sprites ${FUZZ_CONTENT}/sprites/*.json)
set(FUZZ_SEEDS_bindings ${FUZZ_CONTENT}/input/*.json)
set(FUZZ_SEEDS_project ${FUZZ_CONTENT}/project.json)
set(FUZZ_SEEDS_store ${FUZZ_DIR}/seeds/store/*)
set(FUZZ_SEEDS_script ${FUZZ_CONTENT}/replays/*.txt ${CMAKE_SOURCE_DIR}/tests/fixtures/engine/sample_input.txt)

foreach(target ${FUZZ_TARGETS})
  add_executable(fuzz_${target} ${FUZZ_DIR}/${target}_fuzz.cpp)
  target_link_libraries(fuzz_${target} PRIVATE game platform)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(fuzz_${target} PRIVATE FUZZ_CONTENT_DIR="${FUZZ_CONTENT}")
  file(GLOB seeds ${FUZZ_SEEDS_${target}})
  list(JOIN seeds "," seedList)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${target}.seeds "${seedList}")
  # No corpus folder: what the run finds stays in memory, so a run never writes into content.
  add_test(NAME fuzz_${target}
           COMMAND fuzz_${target} -seed=1 -runs=${FUZZ_RUNS} -max_len=65536 -timeout=20 -rss_limit_mb=2048
                   -seed_inputs=@${CMAKE_BINARY_DIR}/fuzz/${target}.seeds
                   -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz/${target}-)
  set_tests_properties(fuzz_${target} PROPERTIES TIMEOUT 600)
endforeach()

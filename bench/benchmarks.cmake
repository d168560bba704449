# Every benchmark program, one source each (<name>.cpp). A new benchmark is
# added here; the test data.every_benchmark_is_listed fails while one is missing.
set(numerel_benchmarks
  compare_bench
  editor_bench
  engine_bench
  import_bench
  million_steps_bench
  number_properties_bench
  phrase_search_bench
  recalc_bench
  report_bench
  report_grid_bench
  text_finds_grid_bench
  typing_bench)

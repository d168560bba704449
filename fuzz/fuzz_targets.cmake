# Every libFuzzer target, one source each (<name>.cpp). A new target is added
# here; the test data.every_fuzz_target_is_listed fails while one is missing.
set(numerel_fuzz_targets
  fuzz_font_map
  fuzz_import_words
  fuzz_pad_layout
  fuzz_phrase_text
  fuzz_record_fields
  fuzz_table_engine
  fuzz_wordlist
  fuzz_wordlist_merge)

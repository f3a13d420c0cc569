# The two commands of the README: `make run` and `make test`. Everything else is a helper.
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
TSAN_DIR := build/tsan
FUZZ_SECONDS ?= 60

# Compiler-cache hits across checkouts in different folders (paths are hashed relative to here).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: run test tsan bench fuzz deps build clean

deps:
	./scripts/install-deps

build: deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DPULSARO_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# Opens the main window with the demo song; without a display, renders it headless and prints
# the file written, its length and its peak level.
DEMO_SONG := $(RELEASE_DIR)/bin/Loops/Pulsaro demo.qxp
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(RELEASE_DIR)/bin/pulsaro "$(DEMO_SONG)"; \
	else $(RELEASE_DIR)/bin/pulsaro --render $(RELEASE_DIR)/demo.wav "$(DEMO_SONG)"; fi

test: deps
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULSARO_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) -LE audio
	@# The audio tests measure timing against a real (dummy-driver) JACK server; a machine busy
	@# with something else can make one miss its bounds, so each gets up to three runs.
	cd $(TEST_DIR) && ctest --output-on-failure -L audio --repeat until-pass:3

# ThreadSanitizer over the threaded parts: the engine, mixer, render, MIDI and audio tests in
# build/tsan (the 60-second stability run is left out: it measures underruns, which the
# sanitizer's slowdown makes meaningless). A race report fails the test that shows it; the audio
# tests get up to three runs as in `make test`, and a report in any run fails. Not part of
# `make test`.
TSAN_TARGETS := test_wave test_engine test_effects test_mixer test_kestrel test_render test_midi \
  test_audio test_audio_long_period test_midi_jack pulsaro
tsan: export TSAN_OPTIONS := second_deadlock_stack=1
tsan: deps
	cmake -S . -B $(TSAN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULSARO_TSAN=ON
	cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TARGETS)
	cd $(TSAN_DIR)/tests/engine && ctest --output-on-failure -j $(JOBS)
	cd $(TSAN_DIR)/tests/midi && ctest --output-on-failure -j $(JOBS)
	cd $(TSAN_DIR)/tests/audio && ctest --output-on-failure -LE slow --repeat until-pass:3
	@! grep -h -B2 -A12 'WARNING: ThreadSanitizer' $(TSAN_DIR)/tests/audio/Testing/Temporary/LastTest.log

bench: deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DPULSARO_TESTS=OFF -DPULSARO_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/bench_*; do [ -x "$$b" ] || continue; echo "== $$b"; $$b || exit 1; done

# Builds every fuzz target (and only what they link) with clang and runs each for FUZZ_SECONDS.
fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULSARO_TESTS=OFF -DPULSARO_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	@for f in $(FUZZ_DIR)/fuzz/fuzz_*; do [ -x "$$f" ] || continue; echo "== $$f"; mkdir -p $(FUZZ_DIR)/corpus/$$(basename $$f); \
	  $$f -max_total_time=$(FUZZ_SECONDS) $(FUZZ_DIR)/corpus/$$(basename $$f) fuzz/seeds/$$(basename $$f) || exit 1; done

clean:
	rm -rf build

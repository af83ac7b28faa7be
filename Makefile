# make run    installs what is missing, builds the game (and vesk-viewer) and starts it
# make test   installs what is missing, builds and runs every test
# make test-release  the same tests, built like the game (Release, no sanitizers)
# make bench  builds and runs the benchmarks
# make tsan   builds the tests with ThreadSanitizer and runs them
# make fuzz   builds the libFuzzer targets with clang and runs each FUZZ_SECONDS (120)
#
# CI=true makes warnings errors.

JOBS ?= $(shell nproc)
RELEASE := build/release
TEST := build/test
TEST_RELEASE := build/test-release
BENCH := build/bench
TSAN := build/tsan
FUZZ := build/fuzz
FUZZ_SECONDS ?= 120
FUZZ_JOBS ?= 4
WERROR := $(if $(filter true,$(CI)),ON,OFF)

.PHONY: all deps run test test-release bench tsan fuzz clean

all: run

deps:
	@scripts/install-deps

run: deps
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF > /dev/null
	@cmake --build $(RELEASE) --target vesk vesk-viewer
	./$(RELEASE)/vesk $(ARGS)

# Tests run on a build with AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	@cmake -S . -B $(TEST) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_SANITIZE=ON \
	  -DVESK_WERROR=$(WERROR) > /dev/null
	@cmake --build $(TEST) -j $(JOBS)
	@cd $(TEST) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The same tests on the optimised build that players run.
test-release: deps
	@cmake -S . -B $(TEST_RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_WERROR=$(WERROR) > /dev/null
	@cmake --build $(TEST_RELEASE) -j $(JOBS)
	@cd $(TEST_RELEASE) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	@cmake -S . -B $(BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF -DVESK_BENCH=ON > /dev/null
	@cmake --build $(BENCH) --target vesk-bench
	./$(BENCH)/bench/vesk-bench $(ARGS)

# The whole suite runs under ThreadSanitizer but for the tests listed here,
# each with its reason:
# - CrashReportDeathTest.ASegfault...: in gcc's ThreadSanitizer build the
#   crash self-test's write through the null address does not fault, so there
#   is no crash to report (the test runs in the sanitizer build of make test).
TSAN_SKIP := ^CrashReportDeathTest\.ASegfaultIsReported
tsan: deps
	@cmake -S . -B $(TSAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_TSAN=ON \
	  -DVESK_WERROR=$(WERROR) > /dev/null
	@cmake --build $(TSAN) -j $(JOBS)
	@cd $(TSAN) && ctest --output-on-failure -j $(JOBS) --timeout 600 -E '$(TSAN_SKIP)'

# The targets of fuzz/ are built by CMake with clang over the project's
# libraries; each runs FUZZ_SECONDS from its corpus, FUZZ_JOBS at once.
# FUZZ_TARGETS picks some of them by name (e.g. FUZZ_TARGETS="zip options").
# Warnings are gcc's business: clang's own do not stop this build.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVESK_FUZZ=ON -DVESK_TESTS=OFF -DVESK_WERROR=OFF > /dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzzers
	@$(if $(FUZZ_TARGETS),printf '%s\n' $(FUZZ_TARGETS:%=$(FUZZ)/fuzz/%_fuzz),ls $(FUZZ)/fuzz/*_fuzz) \
	  | xargs -P $(FUZZ_JOBS) -I{} fuzz/run {} $(FUZZ_SECONDS)

clean:
	rm -rf build

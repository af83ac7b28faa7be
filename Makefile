# make run    installs what is missing, builds the game and starts it
# make test   installs what is missing, builds and runs every test
# make bench  builds and runs the benchmarks
# make tsan   builds the tests with ThreadSanitizer and runs those of threaded code
# make fuzz   builds the libFuzzer targets with clang and runs each FUZZ_SECONDS (120)
#
# CI=true makes warnings errors.

JOBS ?= $(shell nproc)
RELEASE := build/release
TEST := build/test
BENCH := build/bench
TSAN := build/tsan
FUZZ := build/fuzz
FUZZ_SECONDS ?= 120
FUZZ_FLAGS := -std=c++20 -O1 -g -I. -fsanitize=fuzzer,address,undefined
ZIP_SOURCES := assets/inflate.cpp assets/zip.cpp
PC_SOURCES := $(ZIP_SOURCES) assets/file_io.cpp assets/pcfs.cpp assets/pcfs_stream.cpp assets/pc_files.cpp \
  assets/piff.cpp assets/vmc.cpp assets/rbh_model.cpp assets/scene.cpp
WERROR := $(if $(filter true,$(CI)),ON,OFF)

.PHONY: all deps run test bench tsan fuzz clean

all: run

deps:
	@scripts/install-deps

run: deps
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF > /dev/null
	@cmake --build $(RELEASE) --target vesk
	./$(RELEASE)/vesk $(ARGS)

# Tests run on a build with AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	@cmake -S . -B $(TEST) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_SANITIZE=ON \
	  -DVESK_WERROR=$(WERROR) > /dev/null
	@cmake --build $(TEST) -j $(JOBS)
	@cd $(TEST) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	@cmake -S . -B $(BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF -DVESK_BENCH=ON > /dev/null
	@cmake --build $(BENCH) --target vesk-bench
	./$(BENCH)/bench/vesk-bench $(ARGS)

# Threaded code's tests are those whose suite name ends in "Threads".
tsan: deps
	@cmake -S . -B $(TSAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_TSAN=ON \
	  -DVESK_WERROR=$(WERROR) > /dev/null
	@cmake --build $(TSAN) -j $(JOBS)
	@cd $(TSAN) && ctest --output-on-failure -j $(JOBS) --timeout 600 -R 'Threads\.'

# Each target starts from an empty corpus and stops after FUZZ_SECONDS.
fuzz: deps
	@mkdir -p $(FUZZ)/zip-corpus $(FUZZ)/pc-corpus
	clang++ $(FUZZ_FLAGS) fuzz/zip_fuzz.cpp $(ZIP_SOURCES) -o $(FUZZ)/zip_fuzz
	clang++ $(FUZZ_FLAGS) fuzz/pc_formats_fuzz.cpp $(PC_SOURCES) -o $(FUZZ)/pc_formats_fuzz
	$(FUZZ)/zip_fuzz -max_total_time=$(FUZZ_SECONDS) $(FUZZ)/zip-corpus
	$(FUZZ)/pc_formats_fuzz -max_total_time=$(FUZZ_SECONDS) $(FUZZ)/pc-corpus

clean:
	rm -rf build

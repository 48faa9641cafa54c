# Thin wrapper over CMake. `make demo` builds the program alone and runs the
# demo case; `make test` builds everything, tests included, and runs every
# test (TESTS=REGEX: only those; TARGETS=...: build only those targets). BUILD,
# TYPE and SANITIZE (OFF, ON for address+undefined, THREAD) select the build.
BUILD ?= build
SANITIZE ?= OFF
WERROR ?= OFF
TYPE ?= Release
TESTS ?=
TARGETS ?=
PREFIX ?= /usr/local
COMPILER ?=
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DZELBAROS_SANITIZE=$(SANITIZE) \
  -DZELBAROS_WERROR=$(WERROR) $(if $(COMPILER),-DCMAKE_CXX_COMPILER=$(COMPILER))

.PHONY: all program build demo test bench install fuzz clean

all: build

# The program alone: what building needs (compiler, CMake, the JSON library),
# no test framework.
program:
	./scripts/setup.sh build
	$(CONFIGURE) -DZELBAROS_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target zelbaros

# Everything: the program, the tests, the benchmarks and the example program.
build:
	./scripts/setup.sh test
	$(CONFIGURE) -DZELBAROS_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS) $(if $(TARGETS),--target $(TARGETS))

demo: program
	cd examples/demo && ../../$(BUILD)/zelbaros; echo "exit status $$?; results in examples/demo/WYN/"

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(if $(TESTS),-R '$(TESTS)')

install: program
	cmake --install $(BUILD) --prefix $(PREFIX)

# Each fuzz target of fuzz/ for FUZZ_SECONDS, from seeds made of the examples
# (and of job directories that the program writes of them);
# a crash leaves its input in build-fuzz/ and fails the target.
fuzz:
	./scripts/setup.sh test
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DZELBAROS_FUZZ=ON \
	  -DZELBAROS_WERROR=$(WERROR)
	cmake --build build-fuzz -j $(JOBS) --target fuzz_read fuzz_write fuzz_case fuzz_jobdir zelbaros
	./fuzz/make_seeds.sh . build-fuzz/seeds build-fuzz/zelbaros
	for t in read write case jobdir; do \
	  mkdir -p build-fuzz/corpus-$$t && \
	  (cd build-fuzz && ./fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -max_len=65536 -print_final_stats=1 corpus-$$t seeds/$$t) || exit 1; \
	done

bench: build
	for b in $(BUILD)/bench_*; do $$b; done

clean:
	rm -rf $(BUILD)

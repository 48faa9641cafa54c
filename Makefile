# Thin wrapper over CMake. `make demo` builds and runs the demo case;
# `make test` builds and runs every test (TESTS=REGEX: only those). BUILD,
# TYPE and SANITIZE (OFF, ON for address+undefined, THREAD) select the build.
BUILD ?= build
SANITIZE ?= OFF
WERROR ?= OFF
TYPE ?= Release
TESTS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build demo test bench clean

all: build

build:
	./scripts/setup.sh
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DZELBAROS_SANITIZE=$(SANITIZE) -DZELBAROS_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	cd examples/demo && ../../$(BUILD)/zelbaros; echo "exit status $$?; results in examples/demo/WYN/"

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(if $(TESTS),-R '$(TESTS)')

bench: build
	for b in $(BUILD)/bench_*; do $$b; done

clean:
	rm -rf $(BUILD)

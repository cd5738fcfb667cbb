# The two commands the README starts with, and their parts.
.PHONY: run test build deps web native fuzz clean

JOBS ?= $(shell nproc)

deps:
	bash scripts/deps.sh

web: deps
	cd web && npm run build

native: deps web
	cmake -S . -B build -G Ninja
	cmake --build build -j $(JOBS)

# libFuzzer targets need clang; they build apart from the shell.
fuzz: deps
	cmake -S tests/fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS)

build: web native fuzz

test: build
	bash scripts/test.sh

run: build
	bash scripts/run.sh

clean:
	rm -rf build build-fuzz web/dist

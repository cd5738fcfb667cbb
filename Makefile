# The two commands the README starts with, and their parts.
.PHONY: run test build deps web native clean

JOBS ?= $(shell nproc)

deps:
	bash scripts/deps.sh

web: deps
	cd web && npm run build

native: deps web
	cmake -S . -B build -G Ninja
	cmake --build build -j $(JOBS)

build: web native

test: build
	bash scripts/test.sh

run: build
	bash scripts/run.sh

clean:
	rm -rf build web/dist

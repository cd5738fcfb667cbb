# The two commands the README starts with, and their parts.
.PHONY: run test build deps web native fuzz clean

JOBS ?= $(shell nproc)

deps:
	bash scripts/deps.sh

# The page is built again only when something under web/ (other than its output) changed.
WEB_SOURCES := $(shell find web -path web/node_modules -prune -o -path web/dist -prune -o -type f -print)

web/dist/index.html: $(WEB_SOURCES)
	cd web && npm run build
	touch $@

web: deps web/dist/index.html

native: deps web
	cmake -S . -B build -G Ninja
	cmake --build build -j $(JOBS)

# libFuzzer targets need clang; they build apart from the shell.
fuzz: deps
	cmake -S tests/fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
	cmake --build build-fuzz -j $(JOBS)

build: web native fuzz

test: build
	bash scripts/test.sh

# Only what running needs: the page and the program (no tests, no fuzz targets). With nothing
# changed this is the dependency check, a no-op page step and a no-op ninja run.
run: deps web/dist/index.html
	@test -f build/build.ninja || cmake -S . -B build -G Ninja
	cmake --build build -j $(JOBS) --target orvela
	bash scripts/run.sh

clean:
	rm -rf build build-fuzz web/dist

# make run   installs what is missing, builds and runs Lexoscope
# make test  installs what is missing, builds and runs every test
# make install [PREFIX=/usr/local] [DESTDIR=...]   installs the build
# make package   builds a Debian package of it in $(BUILD)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 15
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DLEXOSCOPE_WERROR=ON
PREFIX ?= /usr/local

.PHONY: deps build run test test-sanitize install package fuzz fuzz-smoke format check-format bench screenshots clean

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/lexoscope

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# cmake --install takes DESTDIR from the environment.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cmake --build $(BUILD) --target package

# The core and the command line built with AddressSanitizer and UBSan.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLEXOSCOPE_WERROR=ON \
	    -DLEXOSCOPE_SANITIZE=ON -DLEXOSCOPE_GUI=OFF -DLEXOSCOPE_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets, built with clang; fuzz-smoke runs each briefly.
fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DLEXOSCOPE_FUZZ=ON -DLEXOSCOPE_GUI=OFF -DLEXOSCOPE_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target lexoscope_fuzzers

fuzz-smoke: fuzz
	fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

check-format: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

bench: build
	$(BUILD)/bench/lexoscope-bench

# The desktop program's windows in both languages, on an X server of their own.
screenshots: build
	rm -f docs/screenshots/*.png
	xvfb-run -a -s "-screen 0 1280x900x24" $(BUILD)/ui/tour/lexoscope-tour docs/screenshots

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)

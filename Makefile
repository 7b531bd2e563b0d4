# The commands of the README. Each sets up what it needs on a fresh Debian 12 or Debian 13 machine,
# and no more: `make run` only what building and running the program takes, `make package` that and
# what the Debian package takes, `make test` everything.
.PHONY: run test build package windows deps-run deps-package deps-test deps-windows clean

BUILD ?= build

# The program alone: no tests, benchmarks or fuzzers, so none of their libraries are looked for.
PROGRAM_ONLY = -DTAVRELO_BUILD_TESTS=OFF -DTAVRELO_BUILD_BENCH=OFF -DTAVRELO_FUZZ=OFF -DTAVRELO_BUILD_UI=ON

deps-run:
	bash tools/install-deps.sh run

deps-package:
	bash tools/install-deps.sh package

deps-test:
	bash tools/install-deps.sh test

deps-windows:
	bash tools/install-deps.sh windows

# The program and what `cmake --install` puts beside it (icons, manual page).
build: deps-run
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(PROGRAM_ONLY)
	cmake --build $(BUILD)

run: build
	bash tools/run.sh $(BUILD)

# The Debian package: $(BUILD)/tavrelo_<version>_<arch>.deb, <arch> this machine's (dpkg --print-architecture)
package: deps-package
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(PROGRAM_ONLY)
	cmake --build $(BUILD)
	cd $(BUILD) && cpack -G DEB

# The Windows program, cross-built with mingw-w64: build-windows/tavrelo-replay.exe, the window's
# tavrelo.exe and the installer tavrelo-<version>-setup.exe at the top of the folder.
# Its tests under Wine: ctest --test-dir build-windows
windows: deps-windows
	cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-windows

test: deps-test
	bash tools/test-all.sh

clean:
	rm -rf $(BUILD) build build-*

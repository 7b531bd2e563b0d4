# The two commands of the README. Each sets up everything it needs on a fresh Debian 12 machine.
.PHONY: run test build package deps clean

BUILD ?= build

deps:
	bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)

# The Debian package: $(BUILD)/tavrelo_<version>_amd64.deb
package: build
	cd $(BUILD) && cpack -G DEB

run: build
	bash tools/run.sh $(BUILD)

test: deps
	bash tools/test-all.sh

clean:
	rm -rf build build-*

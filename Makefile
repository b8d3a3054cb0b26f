# Thin wrapper around CMake. Every target installs the Debian packages it needs first.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
RELEASE_DIR := build/release

.PHONY: play test monkey bench deps format clean

deps:
	scripts/install-deps

play: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERRIVALE_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target merrivale-desktop
	$(RELEASE_DIR)/platform/desktop/merrivale

test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERRIVALE_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

# A long monkey campaign on the sanitizer build: SEEDS seeds (from FIRST_SEED) of STEPS steps each.
SEEDS ?= 50
STEPS ?= 200
FIRST_SEED ?= 1
monkey: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERRIVALE_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS) --target merrivale-desktop
	/usr/bin/python3 tools/monkey/monkey.py --merrivale $(TEST_DIR)/platform/desktop/merrivale \
	  --resources Resources --seeds $(SEEDS) --first-seed $(FIRST_SEED) --steps $(STEPS) --jobs $(JOBS) \
	  --out build/monkey

bench: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERRIVALE_BENCH=ON -DMERRIVALE_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	for b in $(RELEASE_DIR)/bench/bench_*; do $$b; done

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build

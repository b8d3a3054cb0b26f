# Thin wrapper around CMake. Every target installs the Debian packages it needs first.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
RELEASE_DIR := build/release
FUZZ_DIR := build/fuzz
FUZZ_TARGETS ?= wav_reader plist sprite_frames layout particles image feed_json sound archive
FUZZ_TIME ?= 600

.PHONY: play test cross-test monkey bench fuzz assets package deps format clean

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

# The engine, the game, the merrivale program and the suites cross-built for ARCH (arm64 or armhf) with
# the toolchain file in cmake/toolchains, in a release build that keeps its assertions, and the tests
# run under qemu-user; the suites include the Android library built for ARCH and checked, and the
# built-in demo compared with this machine's build of the same kind (HOST_DIR). armhf goes without
# the window and the offscreen renderer: under qemu-arm, Mesa's llvmpipe draws every texture as its
# first texel (and softpipe rounds triangle edges unlike llvmpipe elsewhere).
ARCH ?= arm64
CROSS_DIR = build/cross-$(ARCH)
CROSS_DISPLAY_arm64 := ON
CROSS_DISPLAY_armhf := OFF
CROSS_DISPLAY = $(CROSS_DISPLAY_$(ARCH))
HOST_DIR = build/release-asserts$(if $(filter OFF,$(CROSS_DISPLAY)),-headless)
CROSS_CONFIG = -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-O2 -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
  -DMERRIVALE_DISPLAY=$(CROSS_DISPLAY)
cross-test:
	@test -f cmake/toolchains/$(ARCH).cmake || { echo "cross-test: ARCH is arm64 or armhf, not '$(ARCH)'"; exit 2; }
	scripts/install-deps --arch $(ARCH)
	cmake -S . -B $(HOST_DIR) $(CROSS_CONFIG) -DMERRIVALE_TESTS=OFF
	cmake --build $(HOST_DIR) -j $(JOBS) --target merrivale-desktop
	cmake -S . -B $(CROSS_DIR) $(CROSS_CONFIG) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/$(ARCH).cmake \
	  -DMERRIVALE_HOST_PROGRAM=$(CURDIR)/$(HOST_DIR)/platform/desktop/merrivale
	cmake --build $(CROSS_DIR) -j $(JOBS)
	cd $(CROSS_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300
	@echo "cross-test: the stripped Android library for $(ARCH) is $$(stat -c %s $(CROSS_DIR)/tests/integration/android/libmerrivale.so) bytes"

# The packaged assets as one reproducible archive, build/Resources.zip (play it with --resources).
package: deps
	/usr/bin/python3 tools/package/make_package.py Resources build/Resources.zip

# A long monkey campaign on the sanitizer build: SEEDS seeds (from FIRST_SEED) of STEPS steps each,
# in ROUNDS rounds; SCENES=all (or a scene, or several comma-separated) starts them in scenes.
SEEDS ?= 50
STEPS ?= 200
FIRST_SEED ?= 1
ROUNDS ?= 8
SCENES ?=
monkey: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERRIVALE_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS) --target merrivale-desktop
	/usr/bin/python3 tools/monkey/monkey.py --merrivale $(TEST_DIR)/platform/desktop/merrivale \
	  --resources Resources --seeds $(SEEDS) --first-seed $(FIRST_SEED) --steps $(STEPS) --jobs $(JOBS) \
	  --rounds $(ROUNDS) $(if $(SCENES),--scene $(SCENES)) --out build/monkey

bench: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERRIVALE_BENCH=ON -DMERRIVALE_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	for b in $(RELEASE_DIR)/bench/bench_*; do $$b; done

# Each libFuzzer target in turn for FUZZ_TIME seconds, from its seeds in fuzz/seeds/<target>; the
# corpus grows in build/fuzz/corpus/<target>, and a crash is saved in build/fuzz/findings/<target>/.
# libpng, libjpeg-turbo and jsoncpp are built first from Debian's sources with the same
# instrumentation, in $(FUZZ_DIR)/libs (scripts/fuzz-libs; dpkg-dev brings `apt-get source`).
fuzz:
	scripts/install-deps clang libclang-rt-14-dev dpkg-dev zlib1g-dev
	JOBS=$(JOBS) scripts/fuzz-libs $(FUZZ_DIR)/libs
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DFUZZ=ON -DMERRIVALE_TESTS=OFF \
	  -DFUZZ_LIBS=$(abspath $(FUZZ_DIR))/libs/prefix
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	for t in $(FUZZ_TARGETS); do \
	  case $$t in wav_reader) dict=wav;; sound) dict=sound;; image) dict=image;; feed_json) dict=json;; archive) dict=zip;; *) dict=plist;; esac; \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t $(FUZZ_DIR)/findings/$$t; \
	  $(FUZZ_DIR)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_TIME) -max_len=65536 -malloc_limit_mb=512 -timeout=20 -dict=fuzz/$$dict.dict \
	    -artifact_prefix=$(FUZZ_DIR)/findings/$$t/ $(FUZZ_DIR)/corpus/$$t fuzz/seeds/$$t || exit 1; \
	done

# The asset generator (tools/assets) with what it needs: Debian's Pillow, the fonts, espeak-ng, sox and
# lame. ONLY="home flashcard" makes those scenes' assets alone; ASSET_FLAGS=--check writes nothing.
ASSET_PACKAGES := python3-pil fonts-quicksand fonts-wqy-microhei espeak-ng sox lame
assets:
	scripts/install-deps $(ASSET_PACKAGES)
	/usr/bin/python3 tools/assets/generate.py -j $(JOBS) $(if $(ONLY),--only $(ONLY)) $(ASSET_FLAGS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build

# Two commands: `make run` and `make test`. Both install what is missing first.
# `make install` (PREFIX, DESTDIR) and `make package` (a Debian package) build first.
BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES = cmake make g++ qt6-base-dev qt6-svg-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev \
           xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core \
           librsvg2-bin groff-base dpkg-dev desktop-file-utils libxml2-utils shared-mime-info lintian

SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# A CI build treats every compiler warning as an error.
CMAKE_OPTIONS = $(if $(CI),-DPRAVIX_WERROR=ON)

.PHONY: deps configure build test run install package bench sanitize threads fuzz clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_OPTIONS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	$(BUILD)/src/gui/pravix $(ARGS)

# Without PREFIX, the prefix the build was configured with (/usr/local by default).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) $(if $(PREFIX),--prefix "$(PREFIX)")

package: build
	cd $(BUILD) && cpack

bench: build
	$(BUILD)/tests/pravix_long_tests
	$(BUILD)/bench/pravix_bench
	if [ -x $(BUILD)/bench/pravix_window_bench ]; then QT_QPA_PLATFORM=offscreen $(BUILD)/bench/pravix_window_bench; fi

# The whole suite once more with address and undefined-behaviour checks.
sanitize: deps
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ctest --output-on-failure -j $(JOBS) -E smoke

# The core's and the command line's tests with the thread checker, which sees every
# unsynchronised access of the sweeps split over threads (the window's tests stay
# out: the Qt libraries are not built for it).
threads: deps
	cmake -S . -B $(BUILD)-threads -DCMAKE_BUILD_TYPE=Debug -DPRAVIX_BUILD_GUI=OFF \
	  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1"
	cmake --build $(BUILD)-threads -j $(JOBS) --target pravix_core_tests pravix_cli_tests pravix-cli
	cd $(BUILD)-threads && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -R '^[A-Z]'

# The fuzz targets, each run for FUZZ_SECONDS on a corpus kept in $(BUILD)-fuzz and
# seeded from the examples, the test files and fuzz/seeds. Not part of `make test`.
# An input that fails a check is kept as $(BUILD)-fuzz/crash-*, and make fails.
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES = cmake make clang libclang-rt-dev
FUZZ_TARGETS = ReadWrite SaveMerge Controller DamagedSectors
fuzz:
	$(MAKE) deps PACKAGES="$(FUZZ_PACKAGES)"
	cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DPRAVIX_FUZZ=ON -DPRAVIX_BUILD_GUI=OFF -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
	cmake --build $(BUILD)-fuzz -j $(JOBS) $(foreach t,$(FUZZ_TARGETS),--target pravix_fuzz_$(t))
	mkdir -p $(BUILD)-fuzz/seeds
	cp examples/*.BAS tests/fixtures/*.BAS fuzz/seeds/*.BAS $(BUILD)-fuzz/seeds/
	cd $(BUILD)-fuzz; status=0; for t in $(FUZZ_TARGETS); do \
	  mkdir -p corpus-$$t; \
	  ./fuzz/pravix_fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -dict=$(CURDIR)/fuzz/pravix.dict corpus-$$t seeds || status=1; \
	done; exit $$status

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-threads $(BUILD)-fuzz

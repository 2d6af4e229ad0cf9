# The test files of the scenarios scripts/test runs under the sanitizers. Configured with
# -DARDENIX_SANITIZER_LINES=ON (scripts/sanitize-engine does), a sanitizer folder builds each
# program named here of these files alone; scripts/test checks before each run that the
# program lists the same tests for its filter as the whole one in build/, so a scenario moved
# to another file fails there until the file is added here.
set(ARDENIX_LINE_SOURCES_service_tests LoginRequestsTest.cpp)
set(ARDENIX_LINE_SOURCES_view_tests CGLDrawViewTest.cpp CGLDrawViewProjectTest.cpp)
set(ARDENIX_LINE_SOURCES_service_cache_tests
  AppGlobalDataTest.cpp CarDataTreeTest.cpp MultiPageCacheStressTest.cpp)
set(ARDENIX_LINE_SOURCES_thumbnail_tests DrawingThumbnailsTest.cpp)
set(ARDENIX_LINE_SOURCES_service_tasks_tests ListTasksTest.cpp NestFinishTaskTest.cpp)
set(ARDENIX_LINE_SOURCES_login_window_tests LoginWndTest.cpp)
set(ARDENIX_LINE_SOURCES_ui_design_tests
  DesignCarDataNestRunTest.cpp TimedThreadsTest.cpp PlatformTabGroupTest.cpp CloudDrawingOpenTest.cpp)
set(ARDENIX_LINE_SOURCES_nesting_tests CNestJobRunTest.cpp)

# What the address folder instruments, and with what: the engine and its tests with the address
# and undefined-behaviour sanitizers (scripts/sanitize-engine), the code the address runs examine
# (the nesting job, the web-service client and its caches, the thread pool's foundation, the
# test files) with the address sanitizer; the toolkit, geometry and the drawing model compile
# plain there. The first entry holding a folder counts.
set(ARDENIX_LINE_ADDRESS_DIRS
  nesting-engine=address,undefined tests/nesting-engine=address,undefined
  nesting=address service=address foundation=address tests=address)

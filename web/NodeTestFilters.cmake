# web_test_filter(DIR OUT): the GoogleTest filter for a suite run under node.
# Left out are the cases that need what the browser build does not have: a
# window or a virtual display, child processes (fork), threads (a page gets
# them only with cross-origin isolation: the analytics worker mode, SDL's
# audio thread), and one layout fact of 64-bit machines.
function(web_test_filter dir out)
  set(skip "")
  if(dir STREQUAL "platform")
    set(skip "PrefsTest.AKilledWriterLosesNoWriteThatReturnedAndLeavesAHealthyFile")  # fork()
  elseif(dir STREQUAL "level")
    # wasm32's operator new gives 8-byte alignment, the test asks for 16.
    set(skip "CoursePoolTest.BlocksAreAlignedAndNeverOverlap")
  elseif(dir STREQUAL "sdk")
    set(skip "AnalyticsSdkTest.WorkerThread*:AnalyticsSdkTest.PendingChecksEndUnansweredWithTheirEngine")
  elseif(dir STREQUAL "analytics")
    set(skip "ReporterFixture.ClosedOrFailedReportersNeverSend:ReporterFixture.ReadinessFromAnotherThreadIsPickedUpByTheTimer:ReporterFixture.ADestroyedReporterHandsItsRoleAndQueueBack")
  elseif(dir STREQUAL "app")
    # GoogleTest's stdout capture swaps file descriptors, which node's file
    # layer does not do.
    # The screen crawler plays each screen in a forked child.
    # The first frame of a new course is drawn in a window.
    set(skip "WindowTapTest.*:GalleryShotTest.*:*WindowShapeTest.*:BotReportTest.ASeededRunsReportMatchesItsPrintedLines:Crawl*:*FirstFrameTest.*")
  elseif(dir STREQUAL "frontend")
    # Drawing only changed frames is measured in a window on a virtual display.
    set(skip "SdlAudioOutput.*:FrontendSmoke.*:DesktopView.AFrameIsDrawnOnlyWhenWhatItShowsChanged")
  endif()
  if(skip)
    set(${out} "*:-${skip}" PARENT_SCOPE)
  else()
    set(${out} "*" PARENT_SCOPE)
  endif()
endfunction()

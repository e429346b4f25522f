// Start-up preparation of the program's large memory, for speed only.
#pragma once

// Page faults of 4 KiB each take about half of a conversion's time when the arrays are touched
// one page at a time. The large zero-initialised arrays take huge pages where the kernel offers
// them; those that every conversion writes (rasters, picture buffers), and a reserve of the heap
// for the decoded picture, are faulted in by one call each. Without kernel support nothing
// changes; no result depends on it.
void PrepareLargeMemory();

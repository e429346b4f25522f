// Start-up hints to the kernel about the program's own memory.
#pragma once

// Asks for huge pages for the large zero-initialised arrays (rasters, cell grid, tables): a few
// faults of 2 MiB instead of thousands of 4 KiB ones, which otherwise take about half of a
// conversion's time. Without kernel support nothing changes.
void UseHugePagesForStaticArrays();

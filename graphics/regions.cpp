// Filled regions.

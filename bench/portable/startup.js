// Start-up: an empty page; only what the engine costs to start and stop.

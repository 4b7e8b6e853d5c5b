# Sources of the embedded engine.

# Sources of the preview window.

# The stack of layers, written once: each layer is one folder and one
# library, and may include and link only the layers it lists. platform/ is
# the toolkit boundary beside the bottom; its backends (platform/<name>/) are
# linked only by programs, never by a layer.
set(KALVENTIS_LAYERS common platform field view persist shell)
set(KALVENTIS_LAYER_USES_common "")
set(KALVENTIS_LAYER_USES_platform "")
set(KALVENTIS_LAYER_USES_field common)
set(KALVENTIS_LAYER_USES_view common platform field)
set(KALVENTIS_LAYER_USES_persist common platform field view)
set(KALVENTIS_LAYER_USES_shell common platform field view persist)

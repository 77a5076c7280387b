"""The shared colours of the art, so every sprite speaks the same visual language."""

# Warm dark brown used as the outline of every object drawn in colour.
OUTLINE = "#4a2e1c"

# Nut skins: light, mid, dark and outline tone of the metal.
METALS = {
    "silver": ("#ffffff", "#c9d2dc", "#7f8c9a", "#3f4a56"),
    "gold": ("#fff6b8", "#f7c843", "#c88612", "#6e4406"),
    "copper": ("#ffd7b8", "#e38b58", "#a6512a", "#57260f"),
    "blue": ("#dff1ff", "#68a9ec", "#2d62b0", "#173463"),
    "black": ("#a9b0ba", "#4c535e", "#24282e", "#0e1013"),
    "rose": ("#ffe0ee", "#f291be", "#c14e86", "#682044"),
    "jade": ("#e3ffe9", "#5fcf8c", "#25844f", "#0f4426"),
    "violet": ("#efe2ff", "#a77be8", "#6a3bb3", "#351a63"),
}

# Body colours of screw characters that no nut skin uses.
CHARACTER_METALS = {
    "amber": ("#fff0c9", "#f5a941", "#b86a12", "#5e3406"),
    "cherry": ("#ffd9d4", "#ee6b5e", "#b23a2e", "#5c1914"),
    "teal": ("#d5fbf6", "#3fc2b4", "#1c7f76", "#0c403b"),
    "cocoa": ("#f0d6c0", "#a8734e", "#6d4427", "#38200e"),
}

# Locked screws are drawn in a dull grey so the padlock on them stands out.
LOCKED_METAL = ("#e4e4e0", "#a7a7a2", "#6c6c68", "#3a3a37")

# Board woods: rim light, rim, rim dark, face light, face, face dark, grain.
WOODS = {
    "oak": ("#e7a85c", "#c98236", "#9a5a1f", "#f3c98a", "#e6b06a", "#d49a52", "#a86a2c"),
    "walnut": ("#b27a4e", "#8d5a34", "#613a1d", "#b98556", "#a36f45", "#8d5a35", "#5c3719"),
    "cherry": ("#e08a5a", "#c0623a", "#8a3a1e", "#eda27a", "#dd8a60", "#c8744c", "#94432a"),
    "ash": ("#d4c7b0", "#b3a48a", "#857760", "#e6dcc8", "#d8cbb3", "#c6b79c", "#948469"),
    "maple": ("#f6dc8e", "#e2b94e", "#b0862a", "#fff0bf", "#f7df98", "#ebc873", "#c49a3f"),
    "mahogany": ("#a85a4a", "#7e3628", "#521b12", "#b0604c", "#98493a", "#7f382b", "#4e1a10"),
    # Painted boards: the paint keeps the wood's grain showing through.
    "sage": ("#b9cf9a", "#8eab6a", "#607c40", "#cfe0b4", "#b8cf98", "#a2bd80", "#6e8a4c"),
    "slate": ("#a9bfd6", "#7a98b8", "#4f6c8e", "#c3d4e6", "#a8bdd4", "#90a8c2", "#57708e"),
}

# Button colours: light, face, lip, outline.
BUTTONS = {
    "green": ("#a9ee74", "#5cc136", "#3a8c22", "#235716"),
    "blue": ("#98d8ff", "#3ea0f0", "#2569b8", "#173e72"),
    "orange": ("#ffd580", "#ffa630", "#d46b10", "#743706"),
    "red": ("#ffa394", "#f0503c", "#b32a1d", "#62140e"),
    "grey": ("#e6e6e6", "#b8b8b8", "#8a8a8a", "#555555"),
}

CREAM = "#fff6e3"

"""The one palette every picture draws from: bright, friendly, high contrast."""

# Sky and backgrounds
SKY_TOP = (84, 190, 255)
SKY_BOTTOM = (190, 236, 255)
NIGHT_TOP = (92, 72, 200)
NIGHT_BOTTOM = (170, 130, 240)
GRASS = (110, 205, 80)
GRASS_DARK = (70, 165, 60)
HILL_FAR = (150, 222, 120)
SAND = (255, 226, 150)
CREAM = (255, 248, 225)
CLOUD = (255, 255, 255)
SUN = (255, 214, 40)

# Button faces, each with a darker rim colour
RED = (240, 70, 80)
ORANGE = (255, 150, 40)
YELLOW = (255, 210, 40)
GREEN = (80, 200, 90)
TEAL = (40, 200, 190)
BLUE = (50, 150, 240)
PURPLE = (150, 90, 230)
PINK = (255, 110, 180)
GREY = (150, 150, 165)

WHITE = (255, 255, 255)
INK = (50, 40, 80)
SHADOW = (30, 20, 60)

# Egg and wrapper
EGG = (255, 246, 228)
EGG_SPOT = (255, 205, 150)
EGG_SHADE = (235, 200, 160)
CRACK = (120, 80, 50)
WRAP = (255, 120, 170)
WRAP_DOT = (255, 235, 120)

# Animals
GIRAFFE = (255, 196, 60)
GIRAFFE_SPOT = (200, 120, 40)
FROG = (110, 210, 80)
FROG_DARK = (60, 150, 50)
PANDA = (255, 255, 255)
PANDA_DARK = (45, 45, 55)


def darker(color, amount=0.3):
    """The same hue, darker, for rims and outlines."""
    return tuple(int(c * (1 - amount)) for c in color[:3])


def lighter(color, amount=0.4):
    """The same hue, lighter, for highlights."""
    return tuple(int(c + (255 - c) * amount) for c in color[:3])


def with_alpha(color, alpha):
    return tuple(color[:3]) + (alpha,)

"""The letter catalogue the per-letter art is made for: words, objects, pieces and the given rows."""

WORDS = ["APPLE", "BAT", "CRAB", "DRUM", "ELEPHANT", "FROG", "GIRAFFE", "HORSE", "IRON", "JELLY",
         "KOALA", "LAMP", "MOUSE", "NUT", "OCTOPUS", "PANDA", "QUAIL", "ROCKET", "SUN", "TURTLE",
         "UFO", "VASE", "WHALE", "XRAY", "YACHT", "ZEBRA"]

OBJECTS = ["Apple", "Bat", "Crab", "Drum", "Elephant", "Frog", "Giraffe", "Horse", "Iron", "Jelly",
           "Koala", "Lamp", "Mouse", "Nut", "Octopus", "Panda", "Quail", "Rocket", "Sun", "Turtle",
           "Ufo", "Vase", "Whale", "Xray_fish", "Yacht", "Zebra"]

PIECES = [5, 3, 8, 4, 7, 6, 7, 10, 4, 5, 8, 3, 5, 2, 12, 6, 8, 5, 5, 9, 4, 4, 6, 6, 5, 10]

# The scale each object shows at inside the egg
OBJECT_SCALES = [0.9, 0.3, 0.38, 0.4, 0.3, 0.5, 0.38, 0.35, 1.0, 0.4, 0.4, 0.5, 0.36, 0.6, 0.35,
                 0.37, 0.35, 0.45, 0.41, 1.0, 0.5, 0.8, 0.37, 0.4, 0.4, 0.35]

# Finale: (lowering of y, scale) by letter; None keeps the egg's scale
FINALE = {1: (0, None), 2: (0, 0.8), 3: (0, 0.6), 6: (50, 0.5), 7: (70, 0.5), 8: (70, 0.6),
          9: (0, 1.0), 11: (70, 0.6), 15: (80, 0.6), 16: (100, 0.5), 17: (100, 0.5),
          18: (100, 0.6), 19: (100, 0.6), 20: (100, 1.0), 22: (100, 1.0), 25: (100, 0.6),
          26: (100, 0.6)}
FINALE_DEFAULT = (0, 0.6)
OBJECT_POSITION = (519.99, 265.33)

# Piece points the scene has always used for A, B and N; the art is cut to fit them
FIXED_PIECE_POINTS = {
    1: [(512.0, 434.0), (445.11, 484.83), (591.87, 494.82), (469.07, 653.56), (517.99, 349.06)],
    2: [(512.0, 401.97), (513.0, 374.52), (513.0, 385.5)],
    14: [(500.52, 459.88), (588.38, 351.55)],
}

# The big letter's size against the others' where its points are given: A grows so that its
# pieces can be centred on points that far apart, B shrinks so that pieces centred that low
# still clear the word row
FIXED_CUT_SCALES = {1: 1.3, 2: 0.9, 14: 1.0}

# Seeds of those letters' cuts, as letters.cutfit prints them: (x, y, piece) in design units
# from the big letter's middle, y up; each seed takes the ink nearest to it for its piece
FIXED_CUTS = {
    1: [(-36.7, 171.8, 4), (181.5, -129.2, 5), (-8.8, -48.0, 1), (-36.5, 42.8, 2),
        (-10.9, -153.2, 5), (50.4, 56.9, 2), (85.2, 172.9, 2), (-142.6, -30.1, 2),
        (155.0, -165.3, 5), (53.9, 46.1, 3), (210.5, -152.5, 5), (173.3, 30.4, 3)],
    2: [(-72.8, 98.3, 1), (11.3, -163.9, 1), (-19.0, 153.2, 1), (1.4, -41.8, 2),
        (-16.7, -21.7, 3), (-85.3, 55.2, 1), (-51.1, -2.4, 3), (85.4, -113.0, 1),
        (-89.8, 127.1, 1), (-104.7, 1.5, 1)],
    14: [(-193.6, 0.1, 1), (50.3, -118.9, 2), (-132.5, -126.8, 1), (-205.2, -122.6, 1),
         (-132.3, 3.2, 1), (-104.0, -153.4, 1), (9.1, -119.5, 1), (49.2, 37.7, 1),
         (-190.6, 117.7, 1)],
}

# Where loose pieces wait, by piece count (0: any other count)
PIECE_HOMES = {
    2: [(162.08, 546.23), (836.97, 463.87)],
    3: [(190.53, 601.14), (185.04, 338.58), (834.97, 442.41)],
    4: [(170.06, 614.12), (161.08, 339.08), (827.98, 615.62), (842.46, 329.09)],
    5: [(177.55, 658.55), (846.95, 472.36), (172.06, 454.39), (836.47, 303.13), (165.07, 304.13)],
    6: [(146.1, 696.99), (849.45, 685.51), (832.47, 446.4), (176.05, 435.92), (152.59, 298.14),
        (853.44, 269.69)],
    7: [(86.2, 673.53), (269.4, 498.81), (116.15, 384), (249.43, 328.09), (827.48, 648.57),
        (811.51, 495.82), (824.49, 347.06)],
    8: [(118.65, 664.04), (848.45, 690.5), (282.88, 690), (114.65, 477.35), (169.06, 337.08),
        (820.49, 476.85), (925.82, 309.12), (767.58, 302.63)],
    9: [(98.68, 672.03), (143.61, 529.26), (231.96, 442.41), (127.13, 285.16), (773.07, 661.55),
        (893.37, 510.79), (694.2, 358.04), (931.31, 699.48), (318.32, 323.6)],
    10: [(121.64, 682.01), (240.45, 600.65), (121.14, 486.33), (259.42, 363.53),
         (101.18, 285.66), (655.77, 703.48), (902.86, 600.65), (734.64, 501.31),
         (911.84, 368.03), (676.23, 323.6)],
    0: [(121.64, 634.09), (765.58, 654.06), (736.63, 536.25), (96.18, 444.4), (229.47, 388.99),
        (797.03, 351.06), (64.24, 327.59), (909.85, 426.43), (209, 297.64), (909.35, 339.08),
        (390.7, 696.49), (739.63, 319.61)],
}
# The scale of a loose piece waiting at its home once a drop has sent it back
HOME_SCALE = 0.85
WINDOW = (1024, 768)


def homes(count):
    return PIECE_HOMES.get(count, PIECE_HOMES[0])


def home_room(count):
    """The largest piece, in picture pixels, that stays wholly in the window at every home."""
    rows = homes(count)
    width = min(2 * min(x, WINDOW[0] - x) for x, _ in rows) / HOME_SCALE
    height = min(2 * min(y, WINDOW[1] - y) for _, y in rows) / HOME_SCALE
    return width, height


# Letter targets the scene has always used for APPLE, BAT and ELEPHANT
FIXED_TARGETS = {
    1: [(300.35, 150.39), (389.7, 153.38), (489.04, 153.38), (604.85, 138.4), (711.67, 139.4)],
    2: [(403.18, 204.8), (499.02, 151.38), (605.35, 168.35)],
    5: [(141.61, 137.91), (232.46, 137.91), (339.28, 139.4), (427.64, 153.38), (560.42, 153.38),
        (679.23, 150.88), (815.0, 158.87), (928.32, 168.85)],
}

# The word row: y, the first x by word length, and the per-word overrides
ROW_Y = 168.35
ROW_FIRST_X = {3: 390.37, 4: 330.37, 5: 280.37, 6: 250.37, 7: 170.37, 8: 100.37}
ROW_FIRST_X_DEFAULT = 260.37
ROW_OVERRIDES = {
    "APPLE": [300, 410, 510, 610, 710],
    "BAT": [390.37, 500.37, 605.37],
    "DRUM": [350.37, 460.37, 570.37, 695.37],
    "FROG": [330.37, 430.37, 550.37, 680.37],
    "GIRAFFE": [230.37, 320.37, 400.37, 510.37, 620.37, 720.37, 820.37],
    "HORSE": [300, 420, 535, 625, 715],
    "IRON": [350.37, 430.37, 545.37, 675.37],
    "JELLY": [300, 390, 490, 590, 675],
    "LAMP": [350.37, 460.37, 590.37, 710.37],
    "MOUSE": [300, 435, 550, 650, 740],
    "NUT": [390.37, 510.37, 620.37],
    "OCTOPUS": [230.37, 355.37, 460.37, 570.37, 680.37, 780.37, 880.37],
    "PANDA": [300, 395, 525, 655, 765],
    "QUAIL": [320, 450, 560, 655, 735],
    "ROCKET": [230, 350, 475, 595, 705, 805],
    "SUN": [390.37, 490.37, 610.37],
    "TURTLE": [250, 355, 465, 565, 665, 765],
    "VASE": [350.37, 450.37, 550.37, 650.37],
    "WHALE": [320, 445, 565, 675, 775],
    "XRAY": [350.37, 460.37, 570.37, 670.37],
    "YACHT": [320, 420, 540, 660, 770],
    "ZEBRA": [320, 430, 530, 630, 740],
}
# ELEPHANT: letter 1 at a fixed x, letters 2.. at their own half width plus these
ELEPHANT_FIRST_X = 140.37
ELEPHANT_BASES = [130, 230, 340, 450, 570, 700, 820]

# Scale of the shadows and of a placed letter in the word row
ROW_SCALE = 0.6

# Face-and-limb slots of each letter's skeleton, exactly as the scene names them
SLOTS = {
    "A": ["Leg_Left", "Leg_Right", "Eyeball", "Eye_white", "EyeBrow", "Tongue", "Mouth"],
    "B": ["Eyewhite_Left", "Eyeball_Left", "Eyebrow_Left", "Eyewhite_Right", "Eyeball_Right",
          "Eyebrow_Right", "Mouth", "Horn_Left", "Horn_Right", "Mouth_Tongue_Teeth", "Leg_Left",
          "Leg_Right", "Tail"],
    "C": ["Eyewhite_Left", "Eyeball_Left", "Eyebrow_Left", "Eyewhite_Right", "Eyeball_Right",
          "Eyebrow_Right", "Mouth", "Tongue", "Leg_Left", "Leg_Right", "Tail"],
    "D": ["Body3", "Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right",
          "Eyeball_Left", "Eyeball_Right", "Tongue", "Leg_Left", "Leg_Right"],
    "E": ["Eyebrow", "Eyewhite", "Eyeball", "Horn", "Mouth", "Mouth_Tongue_Teeth", "Leg_Left",
          "Leg_Right"],
    "F": ["Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
          "Eyeball_Right", "Mouth", "Tongue", "Leg_Left", "Leg_Right"],
    "G": ["Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
          "Eyeball_Right", "Tongue", "Body2", "Leg_Left", "Leg_Right"],
    "H": ["Leg_Right", "Eyewhite_Right", "Eyeball_Right", "Eyebrow_Right", "Leg_Left",
          "Eyewhite_Left", "Eyeball_Left", "Eyebrow_Left", "Mouth", "Mouth_Tongue_Teeth"],
    "I": ["Bow", "Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right",
          "Eyeball_Left", "Eyeball_Right", "Tongue", "Mouth", "Leg_Left", "Leg_Right"],
    "J": ["Leg_Right", "Eyewhite_Right", "Eyeball_Right", "Eyebrow_Right", "Leg_Left",
          "Eyewhite_Left", "Eyeball_Left", "Eyebrow_Left", "Mouth", "Mouth_Tongue_Teeth"],
    "K": ["Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
          "Eyeball_Right", "Tongue", "Mouth", "Leg_Left", "Leg_Right"],
    "L": ["Bow", "Eyewhite_Left", "Eyeball_Left", "Eyebrow_Left", "Eyewhite_Right",
          "Eyeball_Right", "Eyebrow_Right", "Mouth", "Tongue", "Leg_Left", "Leg_Right"],
    "M": ["Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
          "Eyeball_Right", "Tongue", "Mouth", "Leg_Left", "Leg_Right"],
    "N": ["Leg_Right", "Eyewhite_Right", "Eyeball_Right", "Eyebrow_Right", "Leg_Left",
          "Eyewhite_Left", "Eyeball_Left", "Eyebrow_Left", "Mouth", "Mouth_Tongue_Teeth"],
    "O": ["Eyebrow", "Eyewhite", "Eyeball", "Tail", "Mouth", "Mouth_Tongue_Teeth", "Leg_Left",
          "Leg_Right"],
    "P": ["Eyewhite", "Eyeball", "Eyebrow", "Horn", "Mouth", "Tongue", "Leg_Left", "Leg_Right"],
    "Q": ["Eyeball_1", "Eyeball_2", "Eyeball_3", "Eyeball_4", "Eyewhite_1", "Eyewhite_2",
          "Eyewhite_3", "Eyewhite_4", "Eyebrow_1", "Eyebrow_2", "Eyebrow_3", "Eyebrow_4", "Mouth",
          "Mouth_Tongue_Teeth", "Leg_Left", "Leg_Right"],
    "R": ["Eyewhite", "Eyeball", "Eyebrow", "Leg_Left", "Leg_Right", "Horn", "Mouth",
          "Mouth_Tongue_Teeth"],
    "S": ["Eyewhite_Top", "Eyeball_Top", "Eyebrow_Top", "Eyewhite_Right", "Eyeball_Right",
          "Eyebrow_Left copy 19", "Eyewhite_Left", "Eyeball_Left", "Eyebrow_Left copy 20",
          "Leg_Left", "Leg_Right", "Mouth", "Tongue"],
    "T": ["Leg_Right", "Eyewhite_Right", "Eyeball_Right", "Eyebrow_Right", "Leg_Left",
          "Eyewhite_Left", "Eyeball_Left", "Eyebrow_Left", "Mouth", "Mouth_Tongue_Teeth"],
    "U": ["Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
          "Eyeball_Right", "Tongue", "Mouth", "Leg_Left", "Leg_Right", "Tail"],
    "V": ["Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left", "Eyeball_Right",
          "Eyebrow_Left copy 23", "Eyebrow_Left copy 24", "Mouth", "Mouth_Tongue_Teeth",
          "Leg_Left", "Leg_Right"],
    "W": ["Leg_Right", "Eyewhite_Right", "Eyeball_Right", "Eyebrow_Right", "Leg_Left",
          "Eyewhite_Left", "Eyeball_Left", "Eyebrow_Left", "Mouth", "Mouth_Tongue_Teeth"],
    "X": ["Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
          "Eyeball_Right", "Tongue", "Mouth", "Leg_Left", "Leg_Right"],
    "Y": ["Leg_Right", "Eyewhite_Right", "Eyeball_Right", "Eyebrow_Right", "Leg_Left",
          "Eyewhite_Left", "Eyeball_Left", "Eyebrow_Left", "Mouth", "Mouth_Tongue_Teeth"],
    "Z": ["Eyebrow_Left", "Eyebrow_Right", "Eyewhite_Left", "Eyewhite_Right", "Eyeball_Left",
          "Eyeball_Right", "Horn", "Tongue", "Mouth", "Leg_Left", "Leg_Right"],
}

LETTERS = [chr(ord("A") + i) for i in range(26)]


def number(letter):
    return ord(letter) - 64

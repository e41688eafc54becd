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
    1: [(-42.7, 185.2, 4), (143.4, -143.4, 5), (-10.1, -48.3, 1), (-44.9, 47.3, 2),
        (-18.5, -190.1, 5), (41.6, 54.8, 2), (67.2, 186.4, 2), (-147.0, -41.3, 2),
        (-22.7, -111.3, 5), (42.6, 40.2, 3), (192.8, -116.8, 5), (144.2, 32.6, 3)],
    2: [(-72.8, 98.3, 1), (11.3, -163.9, 1), (-19.0, 153.2, 1), (1.4, -41.8, 2),
        (-16.7, -21.7, 3), (-85.3, 55.2, 1), (-51.1, -2.4, 3), (85.4, -113.0, 1),
        (-89.8, 127.1, 1), (-104.7, 1.5, 1)],
    14: [(-193.6, 0.1, 1), (50.3, -118.9, 2), (-132.5, -126.8, 1), (-205.2, -122.6, 1),
         (-132.3, 3.2, 1), (-104.0, -153.4, 1), (9.1, -119.5, 1), (49.2, 37.7, 1),
         (-190.6, 117.7, 1)],
}

# The cuts of the other letters, as letters.cutsearch prints them: (start, shares), the start an
# index into jigsaw.STARTS and the shares of the ink its cells grow to
CUTS = {
    3: (11, [0.1882, 0.0961, 0.1055, 0.1577, 0.0880, 0.1494, 0.0992, 0.1158]),
    4: (0, [0.2825, 0.1921, 0.2889, 0.2365]),
    5: (12, [0.1446, 0.0904, 0.1510, 0.2211, 0.1134, 0.1402, 0.1391]),
    6: (15, [0.2048, 0.1393, 0.1903, 0.1137, 0.1556, 0.1964]),
    7: (17, [0.1961, 0.1102, 0.1824, 0.1358, 0.0908, 0.1712, 0.1136]),
    8: (11, [0.1387, 0.0702, 0.1172, 0.0959, 0.0880, 0.1210, 0.0650, 0.1073, 0.1168, 0.0799]),
    9: (0, [0.3396, 0.2078, 0.2813, 0.1713]),
    10: (1, [0.2535, 0.1410, 0.2356, 0.1930, 0.1769]),
    11: (15, [0.1873, 0.0860, 0.1396, 0.1178, 0.0874, 0.1483, 0.0886, 0.1448]),
    12: (0, [0.3251, 0.2233, 0.4515]),
    13: (0, [0.2756, 0.1393, 0.2561, 0.1544, 0.1747]),
    15: (20, [0.1145, 0.0578, 0.0969, 0.0793, 0.0720, 0.1099, 0.0597, 0.0887, 0.0788, 0.0594, 0.1096,
             0.0734]),
    16: (19, [0.2028, 0.1128, 0.1886, 0.1543, 0.1274, 0.2140]),
    17: (4, [0.1157, 0.0971, 0.1766, 0.1314, 0.1097, 0.1356, 0.1001, 0.1337]),
    18: (0, [0.2081, 0.1414, 0.2600, 0.2130, 0.1775]),
    19: (8, [0.2778, 0.1403, 0.2346, 0.1712, 0.1761]),
    20: (9, [0.1520, 0.0854, 0.1041, 0.1052, 0.0965, 0.1326, 0.0880, 0.1176, 0.1185]),
    21: (8, [0.2021, 0.1885, 0.3774, 0.2320]),
    22: (0, [0.3403, 0.1912, 0.2330, 0.2355]),
    23: (85, [0.1845, 0.2019, 0.0902, 0.1868, 0.1417, 0.1948]),
    24: (33, [0.2244, 0.1134, 0.1689, 0.1552, 0.1423, 0.1958]),
    25: (0, [0.2089, 0.1577, 0.2610, 0.1943, 0.1781]),
    26: (12, [0.1392, 0.0783, 0.1178, 0.0781, 0.0885, 0.1205, 0.0807, 0.1079, 0.1087, 0.0803]),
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

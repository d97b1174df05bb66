"""The talking characters plus the "talk" prompt.  Facing right; pivot
bottom-centre (the prompt is centred)."""
import os

import pix

P = pix.load_parts(os.path.join(pix.HERE, 'npcs.txt'))

# name: (frame w, frame h, head x, head y, body x, body y, extra part or None)
LAYOUT = {
    'elder': (20, 25, 3, 1, 3, 13, ('elder_stick', 14, 13)),
    'farmer': (20, 30, 2, 1, 3, 12, None),
    'miner': (22, 25, 4, 1, 2, 12, None),
}


# Villagers drawn from the three above in their own clothes:
# name: (drawn like, letter swaps for the head, for the body and stick)
RELATIVES = {
    'greeter': ('farmer', {'T': 'y', 'Y': 'Y', 'R': 'b', 'o': 'U'}, {'p': 'b', 'm': 'c', 'P': 'B'}),
    'villager': ('farmer', {'T': 'n', 'Y': 'l', 'R': 'N', 'o': 'R'}, {'p': 'r', 'm': 'o', 'P': 'R'}),
    'rover': ('miner', {'y': 'b', 'Y': 'c', 'G': 'B', 'u': 'T'}, {'n': 'y', 'l': 'Y', 'K': 'B', 'G': 'b'}),
    'gramble': ('elder', {'n': 'p', 'l': 'm', 'N': 'P'}, {'u': 'G', 't': 'g', 'U': 'K'}),
    'orvik': ('miner', {'u': 'K', 'y': 'r', 'Y': 'o'}, {'n': 'o', 'l': 'y'}),
}
# Characters drawn whole: name: (idle frame, second idle frame, talking frame)
WHOLE = {'dog': ('dog', 'dog_wag', 'dog_talk'), 'pibble': ('pibble', 'pibble_squash', 'pibble_talk')}


def npc(name, head, dy=0, head_swap=None, body_swap=None):
    w, h, hx, hy, bx, by, extra = LAYOUT[name]
    c = pix.Canvas(w, h)
    c.put(P[name + '_body'], bx, by, recolor=body_swap)
    if extra:
        part, ex, ey = extra
        c.put(P[part], ex, ey, recolor=body_swap)
    c.put(P[head], hx, hy + dy, recolor=head_swap)
    return c


def frames(s, name, idle0, idle1, talk):
    f = s.frame
    f('%s_idle_0' % name, idle0)
    f('%s_idle_1' % name, idle1)
    f('%s_talk_0' % name, talk)
    f('%s_talk_1' % name, idle0.copy())
    s.anim('%s_idle' % name, ['%s_idle_0' % name, '%s_idle_1' % name], 2)
    s.anim('%s_talk' % name, ['%s_talk_0' % name, '%s_talk_1' % name], 8)


def build():
    s = pix.Sheet('npcs', pivot=(0.5, 0.0))
    f = s.frame
    for name in LAYOUT:
        frames(s, name, npc(name, name + '_head'), npc(name, name + '_head', dy=1), npc(name, name + '_head_talk'))
    for name, (like, head, body) in RELATIVES.items():
        frames(s, name, npc(like, like + '_head', 0, head, body), npc(like, like + '_head', 1, head, body),
               npc(like, like + '_head_talk', 0, head, body))
    for name, parts in WHOLE.items():
        frames(s, name, *(P[part].outlined(pad=True) for part in parts))
    b = P['bubble'].outlined(pad=True)
    f('talk_prompt_0', b, pivot=(0.5, 0.5))
    f('talk_prompt_1', b.shifted(0, 1).put(pix.Canvas(1, 1), 0, 0, outline=False), pivot=(0.5, 0.5))
    s.anim('talk_prompt', ['talk_prompt_0', 'talk_prompt_1'], 3)
    return s
